#!/bin/sh
# Regenerates the pictures into a temporary folder and compares them byte for
# byte with the committed assets/.  Exits non-zero on any difference.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

if ! /usr/bin/python3 "$here/generate.py" "$tmp/assets" >"$tmp/log" 2>&1; then
    cat "$tmp/log" >&2
    echo "check_reproducible: generate.py failed" >&2
    exit 1
fi
if ! diff -r "$tmp/assets" "$root/assets" >"$tmp/diff" 2>&1; then
    cat "$tmp/diff" >&2
    echo "check_reproducible: assets/ differs from what art/generate.py writes;" >&2
    echo "  rebuild with: /usr/bin/python3 art/generate.py assets" >&2
    exit 1
fi
echo "check_reproducible: assets/ matches art/generate.py ($(ls -R "$root/assets" | grep -c '\.bmp$') pictures)"
