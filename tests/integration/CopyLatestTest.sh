#!/usr/bin/env bash
# tolvan copy-latest against a real X display and session bus, with and without a running app.
tolvan=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session.sh"

use_scratch_home
start_display
start_session_bus

clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }
set_clipboard() { printf '%s' "$1" | xclip -selection clipboard -i; }
store_latest() {
    mkdir -p "$XDG_CONFIG_HOME/tolvan"
    printf '{"latestTranscriptText": %s}' "$1" >"$XDG_CONFIG_HOME/tolvan/preferences.json"
}
keeper_running() { pgrep -f "^$tolvan keep-clipboard" >/dev/null; }
keeper_gone() { ! keeper_running; }
app_owns_bus_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:app.tolvan.Tolvan | grep -q 'boolean true'
}

# No transcript yet: the clipboard keeps what it had.
set_clipboard "before"
check "no transcript answer" "No Tolvan transcript yet." "$("$tolvan" copy-latest)"
check "no transcript keeps clipboard" "before" "$(clipboard)"
# The command answers in the user's language.
check "no transcript answer in Swedish" "Ingen transkription från Tolvan än." \
    "$(LANGUAGE= LC_ALL= LC_MESSAGES= LANG=sv_SE.UTF-8 "$tolvan" copy-latest)"

# A saved transcript, app not running: copied without its trailing space, and still served
# after the command has exited.
store_latest '"Ship the Kubernetes fix today. "'
check "copied answer" "Copied the latest Tolvan transcript." "$("$tolvan" copy-latest)"
check "copied text" "Ship the Kubernetes fix today." "$(clipboard)"
check "keeper serves" "yes" "$(keeper_running && echo yes || echo no)"

# Another program taking the clipboard ends the keeper.
set_clipboard "someone else"
wait_for keeper_gone || true
check "keeper leaves" "no" "$(keeper_running && echo yes || echo no)"
check "other owner" "someone else" "$(clipboard)"

# Odd Unicode survives the hand-over.
store_latest '"Straße café 👋🏽 – “quoted”\nsecond line"'
"$tolvan" copy-latest >/dev/null
check "unicode text" $'Straße café 👋🏽 – “quoted”\nsecond line' "$(clipboard)"

# App running: the instance answers over D-Bus and serves the clipboard itself.
store_latest '"From the running app "'
"$tolvan" &
app=$!
session_owns $app
wait_for app_owns_bus_name
pkill -f "^$tolvan keep-clipboard" || true
check "running: answer" "Copied the latest Tolvan transcript." "$("$tolvan" copy-latest)"
check "running: text" "From the running app" "$(clipboard)"
check "running: no keeper" "no" "$(keeper_running && echo yes || echo no)"
check "second instance" "Tolvan is already running." "$("$tolvan")"
kill $app
wait $app 2>/dev/null || true
check "running: served by the app" "" "$(clipboard)"

# Without a display there is no clipboard: say so instead of claiming success.
store_latest '"Nowhere to go"'
status=0
DISPLAY= "$tolvan" copy-latest >/dev/null 2>&1 || status=$?
check "no display fails" "1" "$status"

finish_checks
