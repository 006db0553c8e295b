#!/usr/bin/env bash
# tolvan transcribe on real sound files with the real recogniser, and on the files a careless
# or hostile program leaves behind.
tolvan=$1
hostile=$2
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
# Peak resident memory of one transcription, in kB.
peak_kb() {
    /usr/bin/time -f %M -o "$dir/peak" "$tolvan" transcribe "$1" >/dev/null 2>&1 || true
    tail -n1 "$dir/peak"
}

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
check "silence: message" "tolvan: No speech was detected." "$(cat "$dir/stderr")"
# In the person's language, as the window says it; Qt may add a line about the locale.
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=sv_SE.UTF-8 "$tolvan" transcribe "$dir/silence.wav" \
    >/dev/null 2>"$dir/stderr" || true
check "silence in Swedish: message" "yes" \
    "$(grep -qx 'tolvan: Inget tal upptäcktes.' "$dir/stderr" && echo yes || cat "$dir/stderr")"

# Files whose headers lie about their length, or give none, and files with samples that are not
# numbers: each must still give the sentence.
"$hostile" pipe-flac "$dir/speech.wav" | cat >"$dir/unknown-length.flac"
sox "$dir/speech.wav" "$dir/claims-2^36.flac"
"$hostile" claim-length "$dir/claims-2^36.flac" $(((1 << 36) - 1))
sox "$dir/speech.wav" "$dir/claims-10^9.flac"
"$hostile" claim-length "$dir/claims-10^9.flac" 1000000000
"$hostile" poison "$dir/speech.wav" "$dir/non-finite-16k.wav"
"$hostile" poison "$dir/speech48k.wav" "$dir/non-finite-48k.wav"
for name in unknown-length.flac claims-2^36.flac claims-10^9.flac non-finite-16k.wav \
    non-finite-48k.wav; do
    status=0
    text=$(run "$dir/$name") || status=$?
    check "$name: status" "0" "$status"
    check "$name: key words" "yes" \
        "$([[ "$text" == Please*quarterly\ report*finance* ]] && echo yes || echo "no: $text")"
done
# A lying header costs no memory: within 32 MB of the same speech in a clean file (4 GB for a
# buffer sized by the claim of 10^9 samples).
clean_kb=$(peak_kb "$dir/speech.wav")
for name in unknown-length.flac claims-2^36.flac claims-10^9.flac; do
    peak=$(peak_kb "$dir/$name")
    check "$name: memory" "yes" \
        "$( ((peak - clean_kb < 32 * 1024)) && echo yes || echo "no: $peak kB, clean $clean_kb kB")"
done

# Audio over the cap is refused whole, not cut, and says why.
sox -n -r 44100 -c 2 "$dir/eleven-minutes.flac" trim 0 660
check "too long: status" "1" "$(status_of "$dir/eleven-minutes.flac")"
check "too long: message" \
    "tolvan: $dir/eleven-minutes.flac: it is longer than 10 minutes, the longest audio Tolvan transcribes; split it into shorter files" \
    "$(cat "$dir/stderr")"

cp "$dir/speech.wav" "$dir/rate-0.wav"
"$hostile" zero-rate "$dir/rate-0.wav"
mkdir "$dir/folder.wav"
mkfifo "$dir/silent-pipe.wav"
# file | message
while IFS='|' read -r name message; do
    check "$name: status" "1" "$(status_of "$dir/$name")"
    check "$name: message" "tolvan: $dir/$name: $message" "$(cat "$dir/stderr")"
done <<'CASES'
rate-0.wav|its header is damaged or incomplete
folder.wav|it is a directory, not a sound file
silent-pipe.wav|nothing arrived from it within 10 seconds
notes.wav|not a sound file Tolvan can read
missing.wav|No such file or directory
CASES

# A name that starts with a dash, after the usual "--".
cp "$dir/speech.wav" "$dir/-speech.wav"
status=0
text=$(cd "$dir" && "$tolvan" transcribe -- -speech.wav 2>"$dir/stderr") || status=$?
check "dash name: status" "0" "$status"
check "dash name: key words" "yes" "$([[ "$text" == Please*quarterly* ]] && echo yes || echo "no: $text")"

finish_checks
