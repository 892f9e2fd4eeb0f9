#!/usr/bin/env bash
# Packs a build's release archive into a folder: the "archive" install component in one folder
# named after the archive, with the same bytes whoever packs it, wherever and whenever. Every
# entry is owned by 0/0 with no user or group name (the zip holds no owner at all), has mode
# 0755 (folders and the program) or 0644, the time SOURCE_DATE_EPOCH (else the last commit's),
# and the entries are in the order of their names.
# Usage: tools/release-archive.sh BUILD_DIR OUT_DIR   (prints the archive's path)
set -euo pipefail
build=$(realpath "${1:?usage: tools/release-archive.sh BUILD_DIR OUT_DIR}")
out=$(realpath "${2:?usage: tools/release-archive.sh BUILD_DIR OUT_DIR}")
cd "$(dirname "$0")/.."
source tools/lib.sh
epoch=${SOURCE_DATE_EPOCH:-$(kavrena_source_commit | cut -d ' ' -f 2)}
archive=$(cat "$build/release-archive-name")
folder=${archive%.tar.gz}
folder=${folder%.zip}

stage="$build/release-archive"
rm -rf "$stage"
# Stripped, as a distribution ships its programs: no symbol table, no debugging information.
cmake --install "$build" --component archive --prefix "$stage/$folder" --strip >/dev/null
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch -h -d "@$epoch" {} +

rm -f "$out/$archive"
cd "$stage"
case "$archive" in
*.tar.gz)
    tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$epoch" "$folder" | gzip -9 --no-name >"$out/$archive"
    ;;
*.zip)
    # -X: no owner, group or extra times; -D: no folder entries. Zip times are local: UTC here.
    find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$out/$archive" -@
    ;;
esac
echo "$out/$archive"
