#!/usr/bin/env bash
# Builds both release archives into dist/: the Linux program as a .tar.gz and the Windows one as
# a .zip, each a folder to unpack anywhere its user can write; from a clone, the source archive
# too (git archive), from which the same two archives build again; their SHA256SUMS, and COMMIT,
# the commit they were built from, which each archive's README names too. The last lines printed
# are the archives' paths. The same commit gives the same bytes whoever builds it, in any folder,
# at any time: every time stamp is the commit's, every owner 0/0, and no path of this machine
# is built in.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

kavrena_ensure_packages "${KAVRENA_PROGRAM_PACKAGES[@]}" "${KAVRENA_WINDOWS_BUILD_PACKAGES[@]}"
mkdir -p dist
rm -f dist/kavrena-*.tar.gz dist/kavrena-*.zip dist/SHA256SUMS dist/COMMIT

# The archives' members, and Qt's resource compiler the program's icons, are dated by this.
read -r commit time < <(kavrena_source_commit)
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$time}
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
for build in package-linux package-windows; do
    kavrena_build "$build" -DKAVRENA_SOURCE_COMMIT="$commit"
    bash tools/release-archive.sh "build/$build" dist >/dev/null
done
# The sources of this very commit, from a clone: git archive dates every entry by the commit.
if [ -d .git ]; then
    name=$(cat build/package-linux/release-archive-name)
    version=${name#kavrena-}
    version=${version%-linux-x86_64.tar.gz}
    git archive --format=tar --prefix="kavrena-$version/" "$commit" |
        gzip -9 --no-name >"dist/kavrena-$version-source.tar.gz"
fi

(cd dist && sha256sum kavrena-*.tar.gz kavrena-*.zip >SHA256SUMS)
echo "$commit" >dist/COMMIT
echo "$PWD/dist/SHA256SUMS"
ls -1 "$PWD"/dist/kavrena-*
