#!/usr/bin/env bash
# Builds the release archives twice and compares them byte for byte: first from a clone of the
# current commit, then from the source archive that first build made, unpacked in another folder,
# as anybody checking a download would build it. Run as root, the second build is an ordinary
# user's, with another umask. The source archive itself is made twice, the same bytes. Each
# archive's README names the commit, and so does dist/COMMIT. Prints the checksums.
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
first="$work/first-clone"
git clone -q . "$first"
bash "$first/tools/package.sh" >/dev/null
sources=$(ls "$first"/dist/kavrena-*-source.tar.gz)

# The source archive again, from the same commit.
cp "$sources" "$work/first-sources.tar.gz"
bash "$first/tools/package.sh" >/dev/null
cmp "$work/first-sources.tar.gz" "$sources"

second="$work/from the source archive"
mkdir "$second"
tar -xzf "$sources" -C "$second"
second=$(ls -d "$second"/kavrena-*)
if [ "$(id -u)" -eq 0 ]; then
    chown -R "$builder:$builder" "$work/from the source archive"
    runuser -u "$builder" -- bash -c 'umask 002 && bash "$1/tools/package.sh"' _ "$second" >/dev/null
else
    bash "$second/tools/package.sh" >/dev/null
fi
# Everything but the source archive, which only a clone makes: the programs' archives, their
# checksums' lines and the commit.
diff <(cd "$first/dist" && ls | grep -v -- -source.tar.gz) <(cd "$second/dist" && ls)
for file in "$second/dist"/*; do
    [ "$(basename "$file")" = SHA256SUMS ] || cmp "$file" "$first/dist/$(basename "$file")"
done
diff <(grep -v -- -source.tar.gz "$first/dist/SHA256SUMS") "$second/dist/SHA256SUMS"
grep -q -- "-source.tar.gz$" "$first/dist/SHA256SUMS"

# The commit, beside the checksums and at the end of each archive's README.
[ "$(cat "$first/dist/COMMIT")" = "$commit" ]
unpacked="$work/unpacked"
mkdir "$unpacked"
tar -xzf "$first"/dist/kavrena-*-linux-x86_64.tar.gz -C "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$first"/dist/kavrena-*.zip)
line="This release was built from commit $commit."
tail -n 1 "$unpacked"/kavrena-*-linux-x86_64/README.md | grep -qxF "$line"
tail -n 1 "$unpacked"/kavrena-*-linux-x86_64/README.zh-CN.md | grep -qxF "本版本由提交 $commit 构建。"
tail -n 1 "$unpacked"/kavrena-*-windows-x86_64/README.txt | tr -d '\r' | grep -qxF "$line"
# Nobody's name or number is in the tars: every entry is 0/0.
for tar in "$first"/dist/kavrena-*-linux-x86_64.tar.gz "$sources"; do
    if tar --numeric-owner -tvzf "$tar" | grep -v ' 0/0 '; then
        echo "an entry of $(basename "$tar") has an owner" >&2
        exit 1
    fi
done

echo "The release archives are the same bytes from a clone and from the source archive (built"
echo "by an ordinary user where root runs this), built from commit $commit:"
cat "$first/dist/SHA256SUMS"
