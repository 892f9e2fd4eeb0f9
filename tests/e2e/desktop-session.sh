#!/usr/bin/env bash
# A desktop for one test, as users run them: a session bus with accessibility on, and a display
# server. The program the test starts there takes the environment that "start" prints.
#   desktop-session.sh start DIR KIND [FONT]   starts the desktop; prints NAME=VALUE lines
#   desktop-session.sh stop DIR                ends everything "start" started
#   desktop-session.sh run DIR KIND FONT COMMAND...
#                                              runs the command on a desktop started for it
# KIND: x11       Xvfb alone
#       gnome     GNOME's compositor (mutter) in a Wayland session, with the Xwayland it starts
#       weston    weston in a Wayland session, with Xwayland
#       wayland   weston in a Wayland session, without an X server
#       kde       KDE's compositor (KWin) in a Wayland session, with the Xwayland it starts, in a
#                 session that does not name itself KDE's
#       plasma    KWin at 150 % in a Wayland session that names itself KDE's, as Plasma's does:
#                 a window of an Xvfb shows its output
# FONT, when given, is the desktop's interface font as GNOME names it ("Cantarell 11"): the
# session then runs Qt's GTK platform theme, which takes that font, as GNOME's session does.
# "qt6ct:Cantarell 11" runs qt6ct instead, with that font and its darker colours.
set -euo pipefail
action=${1:?usage: desktop-session.sh start|stop DIR ...}
dir=$(realpath -m "${2:?usage: desktop-session.sh start|stop DIR ...}")
readonly patience_tenths=300
tools=$(realpath "$(dirname "$0")/../../tools")

# Starts a daemon of the session in a process group of its own, so that stop ends it whole; its
# standard output goes to NAME.out, its messages to NAME.log.
daemon() { # NAME COMMAND...
    local name=$1
    shift
    setsid "$@" </dev/null >"$dir/$name.out" 2>"$dir/$name.log" &
    echo $! >>"$dir/pids"
}

wait_for() { # DESCRIPTION COMMAND...: until the command succeeds
    local what=$1
    shift
    for _ in $(seq $patience_tenths); do
        if "$@" 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    echo "desktop-session: $what did not come" >&2
    return 1
}

# All that a daemon has said, on either stream.
said() { cat "$dir/$1.out" "$dir/$1.log" 2>/dev/null; }

x_display_answers() { DISPLAY=$1 XAUTHORITY=${XAUTHORITY:-} xdpyinfo >/dev/null; }

start_bus() {
    export XDG_RUNTIME_DIR="$dir/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    daemon bus dbus-daemon --session --nofork --print-address=1 --nopidfile
    wait_for "the session bus" test -s "$dir/bus.out"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus.out")
    export DBUS_SESSION_BUS_ADDRESS
    # As a screen reader does when it starts: Qt then offers its accessibility at once.
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
    echo "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
    echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
}

start_xvfb() {
    daemon xvfb bash "$tools/xvfb.sh"
    wait_for "Xvfb" test -s "$dir/xvfb.out"
    echo "DISPLAY=:$(head -n 1 "$dir/xvfb.out")"
}

start_mutter() {
    daemon mutter mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 \
        --wayland-display=kavrena-wayland
    wait_for "GNOME's compositor" test -S "$XDG_RUNTIME_DIR/kavrena-wayland"
    echo "WAYLAND_DISPLAY=kavrena-wayland"
}

start_mutter_with_x() {
    daemon mutter mutter --headless --wayland --virtual-monitor 1024x768 \
        --wayland-display=kavrena-wayland
    wait_for "GNOME's Xwayland" eval "said mutter | grep -q 'Using public X11 display'"
    local display
    display=$(said mutter | grep -o 'Using public X11 display :[0-9]*' | grep -o ':[0-9]*$')
    XAUTHORITY=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    export XAUTHORITY
    wait_for "GNOME's Xwayland" x_display_answers "$display"
    echo "WAYLAND_DISPLAY=kavrena-wayland"
    echo "DISPLAY=$display"
    echo "XAUTHORITY=$XAUTHORITY"
}

start_weston() { # [--xwayland]
    daemon weston weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
        --socket=kavrena-wayland --idle-time=0 "$@"
    wait_for "weston" test -S "$XDG_RUNTIME_DIR/kavrena-wayland"
    echo "WAYLAND_DISPLAY=kavrena-wayland"
    if [ "${1:-}" = --xwayland ]; then
        wait_for "weston's Xwayland" eval "said weston | grep -q 'xserver listening on display'"
        local display
        display=$(said weston | grep -o 'xserver listening on display :[0-9]*' | grep -o ':[0-9]*$')
        wait_for "weston's Xwayland" x_display_answers "$display"
        echo "DISPLAY=$display"
    fi
}

start_kwin() { # BACKEND_OPTION...
    # A copy without the file capability the installed one carries, which a container's
    # bounding set may not grant: exec would refuse it.
    cp /usr/bin/kwin_wayland "$dir/kwin_wayland"
    daemon kwin "$dir/kwin_wayland" "$@" --xwayland --socket kavrena-wayland \
        --no-lockscreen --no-global-shortcuts --no-kactivities
    wait_for "KDE's compositor" test -S "$XDG_RUNTIME_DIR/kavrena-wayland"
    local kwin display
    kwin=$(tail -n 1 "$dir/pids")
    wait_for "KDE's Xwayland" eval "pgrep -a -s $kwin Xwayland | grep -q ' :[0-9]'"
    display=$(pgrep -a -s "$kwin" Xwayland | grep -o ' :[0-9]*' | head -n 1 | tr -d ' ')
    wait_for "KDE's Xwayland" x_display_answers "$display"
    echo "WAYLAND_DISPLAY=kavrena-wayland"
    echo "DISPLAY=$display"
}

# KWin's own output is a window on an X server, the one backend that takes a scale.
start_kwin_at_150_percent() {
    daemon host-xvfb bash "$tools/xvfb.sh" -screen 0 1536x1152x24
    wait_for "Xvfb" test -s "$dir/host-xvfb.out"
    local host
    host=":$(head -n 1 "$dir/host-xvfb.out")"
    DISPLAY=$host start_kwin --x11-display "$host" --width 1024 --height 768 --scale 1.5
    echo "XDG_CURRENT_DESKTOP=KDE"
    echo "KDE_FULL_SESSION=true"
}

start() {
    local kind=${1:?which desktop?} font=${2:-}
    rm -rf "$dir"
    mkdir -p "$dir"
    start_bus
    case $kind in
    x11) start_xvfb ;;
    gnome) start_mutter_with_x ;;
    gnome-wayland) start_mutter ;;
    weston) start_weston --xwayland ;;
    wayland) start_weston ;;
    kde) start_kwin --virtual ;;
    plasma) start_kwin_at_150_percent ;;
    *) echo "desktop-session: no desktop $kind" >&2; return 2 ;;
    esac
    [ "$kind" = x11 ] || echo "XDG_SESSION_TYPE=wayland"
    if [[ $font == qt6ct:* ]]; then
        # qt6ct, as desktops without GNOME or KDE use it: its font at the size given, and its
        # dark colours. It gives the application that font once the event loop runs.
        local family=${font#qt6ct:}
        mkdir -p "$dir/config/qt6ct"
        printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n[Fonts]\ngeneral="%s,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"\n' \
            /usr/share/qt6ct/colors/darker.conf "${family/ /,}" >"$dir/config/qt6ct/qt6ct.conf"
        echo "XDG_CONFIG_HOME=$dir/config"
        echo "QT_QPA_PLATFORMTHEME=qt6ct"
    elif [ -n "$font" ]; then
        mkdir -p "$dir/config/gtk-3.0"
        printf '[Settings]\ngtk-font-name=%s\n' "$font" >"$dir/config/gtk-3.0/settings.ini"
        echo "XDG_CONFIG_HOME=$dir/config"
        echo "XDG_CURRENT_DESKTOP=GNOME"
        echo "QT_QPA_PLATFORMTHEME=gtk3"
    fi
}

stop() {
    [ -f "$dir/pids" ] || return 0
    # Each daemon leads a session of its own (setsid): what it started (Xwayland, the
    # accessibility bus) ends with it.
    local pid
    while read -r pid; do pkill -TERM -s "$pid" 2>/dev/null || true; done <"$dir/pids"
    while read -r pid; do
        for _ in $(seq 50); do pgrep -s "$pid" >/dev/null || break; sleep 0.1; done
        pkill -KILL -s "$pid" 2>/dev/null || true
    done <"$dir/pids"
    rm -f "$dir/pids"
}

run() {
    local kind=$1 font=$2 line
    shift 2
    trap stop EXIT
    while IFS= read -r line; do export "${line?}"; done < <(start "$kind" "$font")
    "$@"
}

case $action in
start) start "${@:3}" ;;
stop) stop ;;
run) run "${@:3}" ;;
*) echo "usage: desktop-session.sh start|stop DIR ..." >&2; exit 2 ;;
esac
