#!/usr/bin/env bash
# Builds the release archives twice, from two clones of the current commit in two folders, one
# after the other, and compares them byte for byte: anybody can check a download against the
# sources. Run as root, the second build is an ordinary user's, with another umask, as someone
# checking a download would make it. Each archive's README names the commit, and so does
# dist/COMMIT. Prints the checksums.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
commit=$(git rev-parse HEAD)

builder=kavrena-builder
if [ "$(id -u)" -eq 0 ] && ! id "$builder" >/dev/null 2>&1; then
    useradd --create-home --user-group "$builder"
fi
for clone in first-clone "second clone"; do
    git clone -q . "$work/$clone"
    if [ "$clone" = "second clone" ] && [ "$(id -u)" -eq 0 ]; then
        chown -R "$builder:$builder" "$work/$clone"
        runuser -u "$builder" -- bash -c 'umask 002 && bash "$1/tools/package.sh"' _ \
            "$work/$clone" >/dev/null
    else
        bash "$work/$clone/tools/package.sh" >/dev/null
    fi
done
diff <(cd "$work/first-clone/dist" && ls) <(cd "$work/second clone/dist" && ls)
for file in "$work/first-clone/dist"/*; do
    cmp "$file" "$work/second clone/dist/$(basename "$file")"
done

# The commit, beside the checksums and at the end of each archive's README.
[ "$(cat "$work/first-clone/dist/COMMIT")" = "$commit" ]
unpacked="$work/unpacked"
mkdir "$unpacked"
tar -xzf "$work"/first-clone/dist/kavrena-*.tar.gz -C "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$work"/first-clone/dist/kavrena-*.zip)
line="This release was built from commit $commit."
tail -n 1 "$unpacked"/kavrena-*-linux-x86_64/README.md | grep -qxF "$line"
tail -n 1 "$unpacked"/kavrena-*-linux-x86_64/README.zh-CN.md | grep -qxF "本版本由提交 $commit 构建。"
tail -n 1 "$unpacked"/kavrena-*-windows-x86_64/README.txt | tr -d '\r' | grep -qxF "$line"
# Nobody's name or number is in the tar: every entry is 0/0.
if tar -tvzf "$work"/first-clone/dist/kavrena-*.tar.gz | grep -v ' 0/0 '; then
    echo "an entry of the tar has an owner" >&2
    exit 1
fi

echo "The release archives are the same bytes from both clones (the second built by an"
echo "ordinary user where root runs this), built from commit $commit:"
cat "$work/first-clone/dist/SHA256SUMS"
