# Shared by the scripts in tools/: the Debian packages the project needs, how to get them, and
# how to build one of the builds CMakePresets.json describes.

# The Debian packages of each build and each tier of tests, named as
# docs/building-and-testing.md names them.

# To build the program.
KAVRENA_PROGRAM_PACKAGES=(g++ cmake make pkg-config qt6-base-dev libxcb1-dev)
# The labels and messages are Chinese: without a CJK font they show as empty boxes.
KAVRENA_FONT_PACKAGES=(fonts-wqy-microhei)
# Qt's own texts (a box's button) in the user's language.
KAVRENA_TRANSLATION_PACKAGES=(qt6-translations-l10n)
# To show the program on a virtual display when the machine has none.
KAVRENA_RUN_PACKAGES=(xvfb xdotool)
# The first tier, what a plain "cmake -B build && cmake --build build && ctest --test-dir build"
# needs: the program, GoogleTest, an independent plist reader, and strace, which kills a save
# at each of its system calls (without it those tests are left out, with a warning).
KAVRENA_BUILD_PACKAGES=("${KAVRENA_PROGRAM_PACKAGES[@]}" googletest libgtest-dev libgmock-dev
    libplist-dev strace)
# KAVRENA_END_TO_END_TESTS: real X servers and real input (Xvfb, xdotool, xprop and xwininfo),
# two window managers and the requests a user makes of them (openbox, IceWM, wmctrl), an
# assistive client (a session bus, the AT-SPI bus, Debian's Python bindings for AT-SPI), the
# desktops' compositors (GNOME's mutter, KDE's KWin with Breeze, weston, Xwayland, Qt's Wayland
# plugin and GTK platform theme, GNOME's Cantarell font, qt6ct, the Adwaita Qt style), and the
# fonts that draw the labels.
KAVRENA_END_TO_END_PACKAGES=(xvfb xdotool x11-utils openbox icewm wmctrl
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 libglib2.0-bin
    mutter weston xwayland kwin-wayland kwin-style-breeze qt6-wayland qt6-gtk-platformtheme
    qt6ct adwaita-qt6 fonts-cantarell "${KAVRENA_FONT_PACKAGES[@]}"
    "${KAVRENA_TRANSLATION_PACKAGES[@]}")
# To cross-build the Windows program with mingw-w64 (the -posix compilers give the C++ library
# its threads), and zip to pack its archive.
KAVRENA_WINDOWS_BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    zip)
# The Windows program's tests, and KAVRENA_WINDOWS_BUILD: Wine, in a Chinese locale made from
# the locales package's sources, on Xvfb.
KAVRENA_WINDOWS_TEST_PACKAGES=("${KAVRENA_WINDOWS_BUILD_PACKAGES[@]}" wine wine64 fonts-wine
    locales xvfb x11-utils "${KAVRENA_FONT_PACKAGES[@]}")
# KAVRENA_VALIDATE_ASSETS: the desktop entry's validator, and hardening-check for the program's
# protections.
KAVRENA_ASSET_VALIDATION_PACKAGES=(desktop-file-utils devscripts)
# KAVRENA_BUILD_BENCHMARKS.
KAVRENA_BENCHMARK_PACKAGES=(libbenchmark-dev valgrind)
# tools/lint.sh (python3 reads the compile commands, tools/tidy_batches.py).
KAVRENA_LINT_PACKAGES=(clang-tidy-22 clang-format cppcheck python3)
# What tools/lint.sh needs: the builds it configures, and the linters.
KAVRENA_LINT_RUN_PACKAGES=("${KAVRENA_BUILD_PACKAGES[@]}" "${KAVRENA_WINDOWS_BUILD_PACKAGES[@]}"
    "${KAVRENA_BENCHMARK_PACKAGES[@]}" "${KAVRENA_LINT_PACKAGES[@]}")
# Every tier: what tools/test.sh runs.
KAVRENA_TEST_PACKAGES=("${KAVRENA_END_TO_END_PACKAGES[@]}" "${KAVRENA_WINDOWS_TEST_PACKAGES[@]}"
    "${KAVRENA_ASSET_VALIDATION_PACKAGES[@]}" "${KAVRENA_BENCHMARK_PACKAGES[@]}"
    "${KAVRENA_LINT_PACKAGES[@]}")

# Those of the named packages that are not installed, one a line.
kavrena_missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

# Installs those of the named packages that are missing: as root directly, else with sudo.
kavrena_ensure_packages() {
    local missing
    mapfile -t missing < <(kavrena_missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing and there is no sudo to install them: ${missing[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

kavrena_jobs() { nproc 2>/dev/null || echo 2; }

# The include directories of mingw-w64's C++ compiler, for tools that read the Windows code
# with another compiler's front end.
kavrena_mingw_include_dirs() {
    x86_64-w64-mingw32-g++-posix -E -x c++ -v - </dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:/,/^End of search list./p' | sed '1d;$d;s/^ *//'
}

# Configures and builds one of the builds CMakePresets.json describes, in build/PRESET.
# The commit these sources are, and its time in seconds: "HASH SECONDS". A source archive
# carries them in tools/source-commit (git archive writes them there); a clone asks git.
kavrena_source_commit() {
    local recorded
    recorded=$(cat "$(dirname "${BASH_SOURCE[0]}")/source-commit")
    if [[ $recorded != *Format* ]]; then
        echo "$recorded"
    else
        git log -1 --format='%H %ct'
    fi
}

kavrena_build() { # PRESET [CMAKE_OPTION...]
    local preset=$1
    shift
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset" -j"$(kavrena_jobs)"
}
