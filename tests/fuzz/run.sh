#!/bin/sh
# Runs the decoder's fuzz target for a bounded time, seeded with the stored pictures.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]     (ASSETS=dir picks other seed pictures)
# Exits non-zero when the target finds a crash; the input that did it is kept in BUILD_DIR/crashes/.
set -eu
build=${1:?usage: $0 BUILD_DIR [SECONDS]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
assets=${ASSETS:-$root/assets}
target=$build/rle8_fuzz
if [ ! -x "$target" ]; then
  echo "run.sh: $target is not built (make fuzz)" >&2
  exit 2
fi

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Names are not unique across forms; keep every file under a name of its own.
i=0
for f in $(find "$assets" -name '*.bmp' | sort); do
  i=$((i + 1))
  cp "$f" "$corpus/seed-$i.bmp"
done
echo "run.sh: $i seed pictures from $assets, ${seconds}s"
mkdir -p "$build/crashes"
"$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/crashes/" 2>"$build/fuzz.log" || {
  status=$?
  tail -n 60 "$build/fuzz.log" >&2
  echo "run.sh: the fuzz target failed (status $status); inputs in $build/crashes/" >&2
  exit 1
}
grep -E '^stat::|Done ' "$build/fuzz.log" || true
echo "run.sh: no crash"
