#!/usr/bin/env bash
# Builds the release archives twice, from two clones of the current commit in two folders, one
# after the other, and compares them byte for byte: anybody can check a download against the
# sources. Prints the checksums.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for clone in first-clone "second clone"; do
    git clone -q . "$work/$clone"
    bash "$work/$clone/tools/package.sh" >/dev/null
done
diff <(cd "$work/first-clone/dist" && ls) <(cd "$work/second clone/dist" && ls)
for file in "$work/first-clone/dist"/*; do
    cmp "$file" "$work/second clone/dist/$(basename "$file")"
done
echo "The release archives are the same bytes from both clones:"
cat "$work/first-clone/dist/SHA256SUMS"
