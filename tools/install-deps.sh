#!/usr/bin/env bash
# Installs the Debian packages of the given groups of tools/debian-packages.txt that are missing (all
# groups when none is given). Quiet and quick when nothing is missing. As root it runs apt-get; otherwise
# sudo without a password prompt, and where that cannot run it prints the commands to run and stops.
# Without dpkg and apt it lists what is needed and stops.
set -euo pipefail
list="$(cd "$(dirname "$0")" && pwd)/debian-packages.txt"

# The packages of the wanted groups, each once, with what it is for.
declare -A wanted=() why=()
order=()
want_all=$(( $# == 0 ))
declare -A asked=()
for g in "$@"; do asked[$g]=1; done
known_groups=" "
group="" take=0
while IFS= read -r line || [[ -n "$line" ]]; do
  [[ -z "${line//[[:space:]]/}" || "$line" == \#* ]] && continue
  if [[ "$line" =~ ^\[([a-z0-9_-]+)\] ]]; then
    group=${BASH_REMATCH[1]}
    known_groups+="$group "
    take=$(( want_all || ${asked[$group]:-0} ))
    continue
  fi
  (( take )) || continue
  pkg=${line%%#*}
  pkg=${pkg//[[:space:]]/}
  note=""
  [[ "$line" == *\#* ]] && note=$(sed 's/^[^#]*#[[:space:]]*//' <<<"$line")
  if [[ -z "${wanted[$pkg]:-}" ]]; then
    wanted[$pkg]=1
    order+=("$pkg")
    why[$pkg]="$note"
  fi
done < "$list"
for g in "$@"; do
  [[ "$known_groups" == *" $g "* ]] || { echo "install-deps.sh: no group '$g' in $list" >&2; exit 2; }
done

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "install-deps.sh: this system has no dpkg/apt, so nothing was installed. Install these (Debian 12"
  echo "names) or their equivalents, then run make again:"
  for p in "${order[@]}"; do printf '  %-28s %s\n' "$p" "${why[$p]}"; done
  exit 1
fi

# One installer at a time (make -j may start several).
if command -v flock >/dev/null; then
  exec 9>"${TMPDIR:-/tmp}/yokai1-install-deps-$(id -u).lock"
  flock 9
fi

# What is installed, by name and by name:arch (dpkg shows foreign and multi-arch packages with the arch).
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r name status; do
  [[ "$status" == ii ]] || continue
  installed[$name]=1
  [[ "$name" == *:"$native" ]] && installed[${name%:*}]=1
done < <(dpkg-query -W -f='${binary:Package} ${db:Status-Abbrev}\n' 2>/dev/null || true)

missing=()
for p in "${order[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done
(( ${#missing[@]} == 0 )) && exit 0

# A package for another architecture (wine32:i386) needs that architecture enabled first.
archs=()
for p in "${missing[@]}"; do
  [[ "$p" == *:* ]] || continue
  a=${p##*:}
  [[ "$a" == "$native" || " $(dpkg --print-foreign-architectures | tr '\n' ' ') " == *" $a "* ||
     " ${archs[*]:-} " == *" $a "* ]] || archs+=("$a")
done

apt=(apt-get -q -o DPkg::Lock::Timeout=600)
commands=()
for a in "${archs[@]}"; do commands+=("dpkg --add-architecture $a"); done
commands+=("${apt[*]} update" "DEBIAN_FRONTEND=noninteractive ${apt[*]} install -y --no-install-recommends ${missing[*]}")

if (( $(id -u) == 0 )); then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "install-deps.sh: missing packages: ${missing[*]}"
  echo "They need root, and sudo is not here or wants a password. As root, run these, then make again:"
  for c in "${commands[@]}"; do echo "  $c"; done
  exit 1
fi

echo "installing: ${missing[*]}"
for a in "${archs[@]}"; do "${sudo[@]}" dpkg --add-architecture "$a"; done
"${sudo[@]}" "${apt[@]}" -qq update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
