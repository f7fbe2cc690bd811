# shellcheck shell=bash
# Sourced by the desktop tests: a private X server with a window manager, for one test.
#
#   private_x_start DIR   starts Xvfb on a display that the server picks itself (-displayfd), so tests
#                         running side by side never share one, and openbox on it; exports DISPLAY.
#                         DIR (the test's own temporary directory) takes the logs and the runtime files.
#   private_x_stop        ends both; call it from the test's EXIT trap.

private_x_pids=()

private_x_start() {
    local dir=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
    private_x_pids+=($!)
    local _
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(cat "$dir/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$dir/runtime XDG_CACHE_HOME=$dir/cache XDG_CONFIG_HOME=$dir/config
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    private_x_pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start:" >&2
    cat "$dir/openbox.log" >&2
    return 1
}

private_x_stop() {
    local i pid
    # The window manager first, then the server it runs on.
    for ((i = ${#private_x_pids[@]} - 1; i >= 0; i--)); do
        kill "${private_x_pids[i]}" 2>/dev/null || true
    done
    for pid in "${private_x_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    private_x_pids=()
}
