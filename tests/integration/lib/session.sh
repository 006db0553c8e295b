# Sourced by integration tests: a private X display and session bus inside a scratch directory,
# torn down when the test exits. Sets DISPLAY, DBUS_SESSION_BUS_ADDRESS and the XDG directories.
set -euo pipefail

session_dir=$(mktemp -d)
session_pids=()

end_session() {
    local pid
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${session_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    # A document portal that the bus started may still have its file system mounted in the
    # runtime directory while it notices the bus is gone.
    local mount
    for mount in $(findmnt -rn -o TARGET | grep "^$session_dir/" || true); do
        fusermount3 -uz "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
    done
    rm -rf "$session_dir"
}
trap end_session EXIT

# Remembers a background process so the session stops it at the end.
session_owns() {
    session_pids+=("$1")
}

start_display() {
    local display_fd_file="$session_dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_fd_file" 2>/dev/null &
    session_owns $!
    local tries=0
    until [[ -s "$display_fd_file" ]]; do
        ((++tries < 100)) || { echo "Xvfb did not start" >&2; return 1; }
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$display_fd_file")"
}

start_session_bus() {
    local address
    address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 \
        --address="unix:path=$session_dir/bus" | head -n2 | tr '\n' ' ')
    export DBUS_SESSION_BUS_ADDRESS=${address%% *}
    session_owns "${address#* }"
}

use_scratch_home() {
    export HOME="$session_dir/home"
    export XDG_CONFIG_HOME="$session_dir/config"
    export XDG_DATA_HOME="$session_dir/data"
    export XDG_RUNTIME_DIR="$session_dir/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM
}

# Waits until a command succeeds, for at most about five seconds.
wait_for() {
    local tries=0
    until "$@" >/dev/null 2>&1; do
        ((++tries < 100)) || return 1
        sleep 0.05
    done
}

failures=0
check() {
    local name=$1 expected=$2 actual=$3
    if [[ "$expected" == "$actual" ]]; then
        echo "ok   $name"
    else
        echo "FAIL $name: expected [$expected], got [$actual]"
        failures=$((failures + 1))
    fi
}

finish_checks() {
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
}
