#!/usr/bin/env bash
# tolvan transcribe on real sound files with the real recogniser.
tolvan=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session.sh"
use_scratch_home

dir=$session_dir
flite -voice slt -t "Please send the quarterly report to the finance team before Friday." \
    -o "$dir/speech.wav"
# A microphone's own format: 48 kHz stereo, with a second of silence before the words.
sox -n -r 48000 -c 2 "$dir/lead.wav" trim 0 1
sox "$dir/speech.wav" -r 48000 -c 2 "$dir/speech48k.wav"
sox "$dir/lead.wav" "$dir/speech48k.wav" "$dir/take.wav"
sox -n -r 16000 -c 1 "$dir/silence.wav" trim 0 2
echo "not a sound file" >"$dir/notes.wav"

run() { "$tolvan" transcribe "$1" 2>"$dir/stderr"; }
status_of() { run "$1" >/dev/null && echo 0 || echo $?; }

text=$(run "$dir/take.wav")
check "speech: status" "0" "$?"
# The recogniser is not word-perfect; the clean-up must still give a capitalised sentence.
check "speech: key words" "yes" "$([[ "$text" == Please*quarterly\ report*finance* ]] && echo yes || echo "no: $text")"
check "speech: trailing space by default" " " "${text: -1}"

mkdir -p "$XDG_CONFIG_HOME/tolvan"
echo '{"appendTrailingSpace": false}' \
    >"$XDG_CONFIG_HOME/tolvan/preferences.json"
text=$(run "$dir/take.wav")
check "settings: no trailing space" "yes" "$([[ "$text" != *" " ]] && echo yes || echo no)"

check "silence: status" "1" "$(status_of "$dir/silence.wav")"
check "silence: message" "No speech was detected." "$(cat "$dir/stderr")"

check "not audio: status" "1" "$(status_of "$dir/notes.wav")"
check "not audio: names the file" "yes" "$(grep -q "$dir/notes.wav" "$dir/stderr" && echo yes || echo no)"

check "missing: status" "1" "$(status_of "$dir/missing.wav")"
check "missing: names the file" "yes" "$(grep -q "$dir/missing.wav" "$dir/stderr" && echo yes || echo no)"

finish_checks
