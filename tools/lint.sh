#!/usr/bin/env bash
# clang-format, clang-tidy and cppcheck over the project's own code; any finding fails. Works
# from a fresh clone: it configures, without building, the two builds whose compile commands
# clang-tidy reads (the presets lint and lint-windows), with every source of the project in them.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh
# The lint presets configure for the compile commands alone, where a program the tests run
# (Xvfb, Wine, the validators…) may be missing: configuring needs only the compilers and the
# libraries' headers.
kavrena_ensure_packages "${KAVRENA_LINT_RUN_PACKAGES[@]}"
for preset in lint lint-windows; do
    cmake --preset "$preset" >/dev/null
done
linux_build=build/lint
windows_build=build/lint-windows
jobs=$(kavrena_jobs)
# Debian 12's newest clang-tidy (bookworm-security): unlike its default 14, it no longer walks
# the system's headers for its checks, which makes a file that includes Qt three to four times
# faster to read.
clang_tidy=clang-tidy-22
run_tidy() { # BUILD_DIR [CLANG_TIDY_ARGUMENT...] < files
    xargs -r -P "$jobs" -n 4 "$clang_tidy" -p "$@" --quiet 2> >(grep -v -E '^[0-9]+ warnings? generated' >&2)
}
# The path-sensitive analyzer (clang-analyzer-*) follows every branch of every assertion macro
# in the tests' cases, which took a third of lint's time: the files of cases (*_test.cpp,
# *_contract.cpp, *_bench.cpp) get every other check; all other code, the tests' helpers
# included, gets them all. The files of cases are also read in batches, those of a target
# together, as the test builds compile them (tools/tidy_batches.py): each file read alone parsed
# and walked GoogleTest's and Qt's headers again.
test_cases='_(test|contract|bench)\.cpp$'
tidy() { # BUILD_DIR [CLANG_TIDY_ARGUMENT...] < files
    local build=$1 files
    shift
    files=$(cat)
    { grep -v -E "$test_cases" <<<"$files" || true; } | run_tidy "$build" "$@"
    # In the build's folder, below the project's .clang-tidy.
    { grep -E "$test_cases" <<<"$files" || true; } |
        python3 tools/tidy_batches.py "$build" "$build/tidy-batches" |
        run_tidy "$build/tidy-batches" "$@" --checks='-clang-analyzer-*'
}

echo "clang-format (.clang-format) over every C++ file"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

linux_folders=(model posix qt bench tests)
echo "clang-tidy (.clang-tidy) over ${linux_folders[*]}"
git ls-files -- "${linux_folders[@]/%//*.cpp}" ':!*/win32/*' | tidy "$linux_build"

# clang reads the cross build with mingw-w64's C++ library and Windows headers, and its own
# compiler headers in place of GCC's.
mingw_includes=()
while IFS= read -r directory; do
    case "$directory" in
    */gcc/x86_64-w64-mingw32/*/include | */gcc/x86_64-w64-mingw32/*/include-fixed) ;;
    *) mingw_includes+=("--extra-arg=-isystem$directory") ;;
    esac
done < <(kavrena_mingw_include_dirs)
echo "clang-tidy over win32 tests/win32 bench/win32, as Windows code"
git ls-files -- 'win32/*.cpp' 'tests/win32/*.cpp' 'bench/win32/*.cpp' |
    tidy "$windows_build" --extra-arg=--target=x86_64-w64-mingw32 "${mingw_includes[@]}"

# cppcheck 2.10 reads no identifier outside ASCII, so it checks a copy in which the controls'
# names, as the window's layout table declares them, are spelt in ASCII; nothing else changes.
folders=(model posix qt win32 bench tests)
ascii_names=
index=0
while IFS= read -r control; do
    ascii_names+="s/$control/control$index/g; "
    index=$((index + 1))
done < <(grep -oP '^inline constexpr Control \K[^{ ]+' model/main_window_layout.h)
generated=$(realpath "$linux_build/generated")
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "${folders[@]}" "$copy"
grep -rlP --include='*.cpp' --include='*.h' '[^\x00-\x7F]' "$copy" | xargs -r sed -i "$ascii_names"
echo "cppcheck over ${folders[*]}"
(cd "$copy" && cppcheck --enable=warning,performance,portability --std=c++20 \
    --library=googletest --library=qt --library=windows --error-exitcode=1 --inline-suppr --quiet -I. \
    -I"$generated" \
    --suppress=missingIncludeSystem "${folders[@]}")
echo "lint: no findings"
