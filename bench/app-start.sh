#!/usr/bin/env bash
# How long the app takes from launch to its window, and how much memory it holds once idle with
# the speech model loaded: with its window, and started hidden in a tray (as at login) on each
# engine. Runs on a private X display, session bus and sound server (with a virtual microphone),
# all stopped at the end.
# Usage: bench/app-start.sh path/to/tolvan [runs]
source "$(dirname "$0")/../tests/integration/lib/session.sh"

tolvan=${1:?usage: app-start.sh path/to/tolvan [runs]}
runs=${2:-5}

start_sound_server() {
    export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
    export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
    mkdir -p "$PULSE_RUNTIME_PATH"
    # The loopback keeps the idle null sink rendering in small blocks.
    cat >"$session_dir/vmic.pa" <<'EOF'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=vspeaker rate=48000 channels=1
load-module module-remap-source source_name=vmic master=vspeaker.monitor
load-module module-null-sink sink_name=vdummy
load-module module-loopback source=vspeaker.monitor sink=vdummy latency_msec=20
set-default-source vmic
EOF
    pulseaudio --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit -n \
        -F "$session_dir/vmic.pa" >/dev/null 2>"$session_dir/pulseaudio.log" &
    session_owns $!
    wait_for test -S "$PULSE_RUNTIME_PATH/native"
}

now_ns() {
    date +%s%N
}

window_shown() {
    xdotool search --onlyvisible --name '^Tolvan$' >/dev/null 2>&1
}

status_kib() {
    awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"
}

# Resident memory once it has stopped moving: three samples half a second apart within 1 MiB of
# each other, after at least three seconds; at most twenty seconds.
settled_rss_kib() {
    local pid=$1 previous=0 steady=0 rss waited=0
    while ((waited < 40)); do
        sleep 0.5
        waited=$((waited + 1))
        rss=$(status_kib "$pid" VmRSS)
        if ((rss - previous < 1024 && previous - rss < 1024)); then
            steady=$((steady + 1))
        else
            steady=0
        fi
        previous=$rss
        if ((steady >= 2 && waited >= 6)); then
            break
        fi
    done
    echo "$rss"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One launch: prints "start-ms idle-rss-kib peak-rss-kib".
one_run() {
    local started pid shown
    started=$(now_ns)
    "$tolvan" >>"$session_dir/tolvan.log" 2>&1 &
    pid=$!
    until window_shown; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "tolvan exited before showing its window; see its log:" >&2
            cat "$session_dir/tolvan.log" >&2
            return 1
        fi
        if (($(now_ns) - started > 30000000000)); then
            echo "no window after 30 s" >&2
            kill "$pid"
            return 1
        fi
        sleep 0.01
    done
    shown=$(now_ns)
    local rss peak
    rss=$(settled_rss_kib "$pid")
    peak=$(status_kib "$pid" VmHWM)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$shown $started $rss $peak" | awk '{ printf "%.1f %d %d\n", ($1 - $2) / 1e6, $3, $4 }'
}

# Started hidden in the tray, on the engine TOLVAN_ENGINE names (Moonshine when unset): prints
# "idle-rss-kib peak-rss-kib" once its tray icon docked and its memory settled.
hidden_run() {
    local pid docked
    docked=$(grep -c docked "$session_dir/tray.log" || true)
    "$tolvan" --hidden >>"$session_dir/tolvan.log" 2>&1 &
    pid=$!
    if ! wait_for docked_after "$docked"; then
        echo "tolvan --hidden showed no tray icon; see its log:" >&2
        cat "$session_dir/tolvan.log" >&2
        kill "$pid"
        return 1
    fi
    local rss peak
    rss=$(settled_rss_kib "$pid")
    peak=$(status_kib "$pid" VmHWM)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$rss $peak"
}

docked_after() {
    (($(grep -c docked "$session_dir/tray.log" || true) > $1))
}

start_display
start_session_bus
use_scratch_home
start_sound_server

# "label<TAB>ms rss-kib peak-kib" as one line of the report.
report() {
    awk -F'\t' '{ split($2, v, " ")
        printf "  %-24s %7.1f ms to window, idle RSS %6.1f MiB, peak %6.1f MiB\n", $1, v[1], v[2] / 1024, v[3] / 1024 }'
}

# The same binary without a window: loading its libraries, starting and exiting.
version_ms() {
    local started
    started=$(now_ns)
    "$tolvan" --version >/dev/null
    echo "$(now_ns) $started" | awk '{ printf "%.1f\n", ($1 - $2) / 1e6 }'
}

echo "tolvan start on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "window shown = a visible top-level window named Tolvan (xdotool, polled every ~10 ms)"
printf '  %-24s %7.1f ms (median of %d: libraries, start and exit)\n' "tolvan --version" \
    "$(for ((run = 1; run <= runs; run++)); do version_ms; done | median)" "$runs"
line=$(one_run) || exit 1
printf 'first run, new profile\t%s\n' "$line" | report

results=()
for ((run = 1; run <= runs; run++)); do
    line=$(one_run) || exit 1
    results+=("$line")
    printf 'run %d\t%s\n' "$run" "$line" | report
done

column_median() {
    printf '%s\n' "${results[@]}" | awk -v c="$1" '{ print $c }' | median
}
printf 'median of %d runs\t%s %s %s\n' "$runs" "$(column_median 1)" "$(column_median 2)" \
    "$(column_median 3)" | report

# In the tray: the least a display needs to count as having one, from the build tree.
tray_owner=$(dirname "$tolvan")/../tests/packaging/tolvan_tray_owner
if [[ ! -x $tray_owner ]]; then
    echo "no $tray_owner: hidden starts not measured" >&2
    exit 0
fi
"$tray_owner" >"$session_dir/tray.log" 2>&1 &
session_owns $!
wait_for grep -q ready "$session_dir/tray.log"
echo "started hidden in a tray (tolvan --hidden), model loaded, window never shown:"
for engine in moonshine pocketsphinx; do
    hidden=()
    for ((run = 1; run <= runs; run++)); do
        if [[ $engine == moonshine ]]; then
            line=$(hidden_run) || exit 1
        else
            line=$(TOLVAN_ENGINE=pocketsphinx hidden_run) || exit 1
        fi
        hidden+=("$line")
    done
    printf '  %-24s idle RSS %6.1f MiB, peak %6.1f MiB (median of %d)\n' "$engine" \
        "$(printf '%s\n' "${hidden[@]}" | awk '{ print $1 / 1024 }' | median)" \
        "$(printf '%s\n' "${hidden[@]}" | awk '{ print $2 / 1024 }' | median)" "$runs"
done
