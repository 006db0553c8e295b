#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and checks what it installs: the files
# validate, the package names what the program needs, the installed program answers, the desktop
# entry's actions and the bus activation work on a private desktop, and the start-at-login entry
# comes and goes with its switch.
build_dir=$1
source_dir=$2
login_item_switch=$3
tray_owner=$4
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib/session.sh"

root=$session_dir/root
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$session_dir/packages" \
    >"$session_dir/cpack.log" 2>&1 || { cat "$session_dir/cpack.log"; exit 1; }
deb=$(echo "$session_dir"/packages/tolvan_*.deb)
dpkg-deb -x "$deb" "$root"

tolvan=$root/usr/bin/tolvan
desktop_file=$root/usr/share/applications/app.tolvan.Tolvan.desktop
metainfo=$root/usr/share/metainfo/app.tolvan.Tolvan.metainfo.xml
icon=$root/usr/share/icons/hicolor/scalable/apps/app.tolvan.Tolvan.svg
service=$root/usr/share/dbus-1/services/app.tolvan.Tolvan.service
manual=$root/usr/share/man/man1/tolvan.1
swedish=$root/usr/share/tolvan/translations/tolvan_sv.qm

yes_no() { "$@" >/dev/null 2>&1 && echo yes || echo no; }
# "valid", or what the validator said.
validation() {
    local output
    output=$("$@" 2>&1) && echo valid || echo "$output"
}

# --- The files -------------------------------------------------------------------------------
for file in "$tolvan" "$desktop_file" "$metainfo" "$icon" "$service" "$manual" "$swedish"; do
    check "installs ${file#"$root"}" yes "$(yes_no test -s "$file")"
done
check "desktop entry validates" "" "$(desktop-file-validate "$desktop_file" 2>&1)"
check "metainfo validates" valid "$(validation appstreamcli validate --no-net "$metainfo")"
check "metainfo and desktop entry agree" valid \
    "$(validation appstreamcli validate-tree --no-net "$root")"
check "icon is well-formed" yes "$(yes_no xmllint --noout "$icon")"
check "manual page formats cleanly" "" \
    "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)"
for command in 'copy\\-latest' toggle transcribe '\\-\\-hidden'; do
    check "manual page describes $command" yes "$(yes_no grep -q "^\\.B.* $command\\b" "$manual")"
done
check "bus starts the installed program" "Exec=/usr/bin/tolvan --hidden" \
    "$(grep '^Exec=' "$service")"

# Moonshine's files come along when the set-up script fetched them for this build; stripping
# must leave the library able to find the ONNX Runtime beside it.
moonshine_cache=$(sed -n 's/^TOLVAN_MOONSHINE_DIR:PATH=//p' "$build_dir/CMakeCache.txt")
moonshine=$root/usr/share/tolvan/moonshine
if [[ -f $moonshine_cache/libmoonshine.so ]]; then
    for file in libmoonshine.so libonnxruntime-13ab8084.so.1 tiny-en/encoder_model.ort \
        tiny-en/decoder_model_merged.ort tiny-en/tokenizer.bin LICENSE THIRD-PARTY-NOTICES; do
        check "installs Moonshine's $file" yes "$(yes_no test -s "$moonshine/$file")"
    done
    check "Moonshine's library finds its ONNX Runtime" "$moonshine/libonnxruntime-13ab8084.so.1" \
        "$(ldd "$moonshine/libmoonshine.so" | awk '$1 ~ /^libonnxruntime/ {print $3}')"
else
    check "installs no Moonshine files without them" no "$(yes_no test -e "$moonshine")"
fi

# --- What the package depends on -------------------------------------------------------------
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/ *([^)]*)//g; s/,/ /g') "
depends_on() { [[ "$depends" == *" $1 "* ]]; }

# The package that owns an installed file, whether dpkg lists it under /lib or /usr/lib.
owner_of() {
    local file
    file=$(realpath "$1")
    { dpkg -S "$file" || dpkg -S "${file#/usr}"; } 2>/dev/null | head -n1 | cut -d: -f1
}
for library in $(objdump -p "$tolvan" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldd "$tolvan" | awk -v name="$library" '$1 == name {print $3}')
    package=$(owner_of "$path")
    check "depends on $package for $library" yes "$(yes_no depends_on "$package")"
done
# Loaded at run time, so no library scan finds them.
for package in qt6-qpa-plugins qt6-wayland libqt6sql6-sqlite pocketsphinx-en-us \
    sound-theme-freedesktop fonts-quicksand fonts-material-design-icons-iconfont \
    qml6-module-qtquick-templates; do
    check "depends on $package" yes "$(yes_no depends_on "$package")"
done
# Every QML module the window imports, except QtQml itself, which is part of libqt6qml6.
for module in $(grep -rhoE '^import Qt[A-Za-z.]*' "$source_dir/src" --include='*.qml' |
    awk '{print $2}' | sort -u); do
    [[ "$module" == QtQml ]] && continue
    package=qml6-module-$(tr 'A-Z.' 'a-z-' <<<"$module")
    check "depends on $package for import $module" yes "$(yes_no depends_on "$package")"
done

# --- The command line ------------------------------------------------------------------------
version=$(dpkg-deb -f "$deb" Version)
check "--version" "tolvan $version" "$("$tolvan" --version)"
check "--help" yes "$(yes_no "$tolvan" --help)"
check "--help names toggle" yes "$("$tolvan" --help | grep -q '^  toggle' && echo yes || echo no)"
usage_errors=(
    "--bogus|tolvan: unknown command or option '--bogus' (see tolvan --help)"
    "copy-latest now|tolvan: copy-latest takes no arguments (see tolvan --help)"
    "toggle twice|tolvan: toggle takes no arguments (see tolvan --help)"
    "--version --hidden|tolvan: --version takes no arguments (see tolvan --help)"
    "--hidden --hidden|tolvan: --hidden takes no arguments (see tolvan --help)"
    "transcribe|tolvan: transcribe takes one FILE (see tolvan --help)"
    "transcribe a.wav b.wav|tolvan: transcribe takes one FILE (see tolvan --help)"
)
for usage_error in "${usage_errors[@]}"; do
    read -ra arguments <<<"${usage_error%%|*}"
    status=0
    "$tolvan" "${arguments[@]}" >"$session_dir/out" 2>"$session_dir/err" || status=$?
    check "'${arguments[*]}': status" 2 "$status"
    check "'${arguments[*]}': one line" "${usage_error#*|}" "$(cat "$session_dir/err")"
    check "'${arguments[*]}': nothing on standard output" "" "$(cat "$session_dir/out")"
done

# --- A private desktop, with a microphone and the package's bus activation ------------------
use_scratch_home
start_display
export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse
export PULSE_SERVER=unix:$PULSE_RUNTIME_PATH/native
# A microphone that hears a silent speaker: enough for a take to start and stop.
cat >"$session_dir/sound.pa" <<'EOF'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=vspeaker
load-module module-remap-source source_name=vmic master=vspeaker.monitor
set-default-source vmic
EOF
pulseaudio --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit -n \
    -F "$session_dir/sound.pa" 2>"$session_dir/pulseaudio.log" &
session_owns $!
wait_for test -S "$PULSE_RUNTIME_PATH/native" || { echo "pulseaudio did not start"; exit 1; }
# The bus reads activation files from $XDG_DATA_HOME; this one starts the unpacked program.
mkdir -p "$XDG_DATA_HOME/dbus-1/services"
sed "s|^Exec=/usr/bin/tolvan|Exec=$tolvan|" "$service" \
    >"$XDG_DATA_HOME/dbus-1/services/app.tolvan.Tolvan.service"
start_session_bus
export PATH=$root/usr/bin:$PATH

clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }
set_clipboard() { printf '%s' "$1" | xclip -selection clipboard -i; }
app_running() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:app.tolvan.Tolvan | grep -q 'boolean true'
}
app_gone() { ! app_running; }
# Sets $app to the running instance's process, which the bus started, so the session has to be
# told of it.
own_app_process() {
    app=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:app.tolvan.Tolvan |
        awk '/uint32/ {print $2}')
    session_owns "$app"
}
started_hidden() { tr '\0' '\n' <"/proc/$app/cmdline" | grep -qx -- --hidden; }
stop_app() {
    kill "$app"
    wait_for app_gone
}
# Like wait_for, for what takes longer on a busy machine: loading the speech model, a take.
wait_long() {
    local tries=0
    until "$@" >/dev/null 2>&1; do
        ((++tries < 400)) || return 1
        sleep 0.05
    done
}
app_property() {
    gdbus call --session --dest app.tolvan.Tolvan --object-path /app/tolvan/Tolvan \
        --method org.freedesktop.DBus.Properties.Get app.tolvan.Tolvan "$1"
}
dictating() { [[ "$(app_property IsDictating)" == "(<true>,)" ]]; }
idle() { [[ "$(app_property IsDictating)$(app_property IsFinalizing)" == "(<false>,)(<false>,)" ]]; }
application_call() {
    gdbus call --session --dest app.tolvan.Tolvan --object-path /app/tolvan/Tolvan \
        --method "org.freedesktop.Application.$1" "${@:2}"
}
# The window's title is "Tolvan", followed by the recording badge during a take.
window_shown() { xdotool search --onlyvisible --name '^Tolvan( |$)' >/dev/null 2>&1; }
# The command line of one of the entry's actions, split as a launcher splits it: the entry's
# Exec lines have no quotes or field codes.
run_action() {
    local line
    line=$(awk -v group="[Desktop Action $1]" '$0 == group {inside = 1; next}
        /^\[/ {inside = 0} inside && sub(/^Exec=/, "") {print}' "$desktop_file")
    read -ra command <<<"$line"
    "${command[@]}"
}

mkdir -p "$XDG_CONFIG_HOME/tolvan"
printf '{"latestTranscriptText": "Packed and shipped. "}' >"$XDG_CONFIG_HOME/tolvan/preferences.json"

# Copy, with no instance running: done by the command itself, no instance started.
check "copy action, no instance: answer" "Copied the latest Tolvan transcript." \
    "$(run_action copy-latest)"
check "copy action, no instance: text" "Packed and shipped." "$(clipboard)"
check "copy action starts no instance" no "$(yes_no app_running)"

# Toggle, with no instance running: the bus starts one, hidden, which starts a take. There is
# no tray, so the window shows anyway.
check "toggle action, no instance" "Started Tolvan. Starting dictation." "$(run_action toggle-dictation)"
own_app_process
check "bus started the instance hidden" yes "$(yes_no started_hidden)"
check "take started" yes "$(yes_no wait_long dictating)"
check "no tray: window shown" yes "$(yes_no wait_for window_shown)"
check "toggle action again" "Stopping dictation." "$(run_action toggle-dictation)"
check "take stopped" yes "$(yes_no wait_long idle)"

# Copy with the instance running: the instance serves the clipboard.
set_clipboard "something else"
check "copy action, instance: answer" "Copied the latest Tolvan transcript." \
    "$(run_action copy-latest)"
check "copy action, instance: text" "Packed and shipped." "$(clipboard)"

# The same actions the way desktops that honour DBusActivatable run them.
set_clipboard "something else"
application_call ActivateAction copy-latest '[]' '{}' >/dev/null
check "ActivateAction copy-latest" "Packed and shipped." "$(clipboard)"
application_call ActivateAction toggle-dictation '[]' '{}' >/dev/null
check "ActivateAction toggle-dictation starts" yes "$(yes_no wait_long dictating)"
application_call ActivateAction toggle-dictation '[]' '{}' >/dev/null
check "ActivateAction toggle-dictation stops" yes "$(yes_no wait_long idle)"
answer=$(application_call ActivateAction no-such-action '[]' '{}' 2>&1 || true)
check "ActivateAction of an unknown action fails" yes \
    "$([[ "$answer" == *'Tolvan has no action "no-such-action".'* ]] && echo yes || echo no)"

# Quit: the command returns once the instance is gone.
check "quit action" "Tolvan has quit." "$(run_action quit)"
check "quit action: instance gone" yes "$(yes_no app_gone)"

# With a tray, a hidden start stays in the tray until a launcher activates it.
"$tray_owner" >"$session_dir/tray.log" 2>&1 &
session_owns $!
wait_for grep -q ready "$session_dir/tray.log"
docked_icons() { grep -c docked "$session_dir/tray.log" || true; }
docked_after() { (($(docked_icons) > $1)); }

# A launcher honouring DBusActivatable calls Activate on the application's bus name: the bus
# starts Tolvan hidden, and Activate shows the window.
docked=$(docked_icons)
application_call Activate '{}' >/dev/null
check "launcher: instance started" yes "$(yes_no app_running)"
own_app_process
check "launcher: started by the bus" yes "$(yes_no started_hidden)"
check "launcher: tray icon" yes "$(yes_no wait_for docked_after "$docked")"
check "launcher: window shown" yes "$(yes_no wait_for window_shown)"
stop_app

# Start at login: the switch writes the entry, the desktop starts it, the switch removes it. An
# install path with spaces, quotes and shell characters must survive the Exec line. (Not a '%':
# GLib looks for the program before it undoes the escaping, so it never starts such an entry.)
odd_folder="$session_dir/Tolvan's \$apps (new)"
mkdir -p "$odd_folder"
ln -s "$tolvan" "$odd_folder/tolvan"
entry=$XDG_CONFIG_HOME/autostart/app.tolvan.Tolvan.desktop
check "switch on" on "$("$login_item_switch" on "$odd_folder/tolvan")"
check "entry appears" yes "$(yes_no test -f "$entry")"
check "entry validates" "" "$(desktop-file-validate "$entry" 2>&1)"
docked=$(docked_icons)
gio launch "$entry"
check "login start: instance started" yes "$(yes_no wait_for app_running)"
own_app_process
check "login start: hidden" yes "$(yes_no started_hidden)"
check "login start: tray icon" yes "$(yes_no wait_for docked_after "$docked")"
sleep 1
check "login start: window stays hidden" no "$(yes_no window_shown)"
check "second hidden start: answer" "Tolvan is already running." "$("$tolvan" --hidden)"
sleep 0.5
check "second hidden start: window stays hidden" no "$(yes_no window_shown)"
application_call Activate '{}' >/dev/null
check "login start: Activate shows the window" yes "$(yes_no wait_for window_shown)"
stop_app
check "switch off" off "$("$login_item_switch" off "$odd_folder/tolvan")"
check "entry disappears" no "$(yes_no test -e "$entry")"

# End the copy command's clipboard keeper: it leaves when another program takes the clipboard.
set_clipboard "done"

finish_checks
