#!/usr/bin/env bash
# Peak memory (maximum resident set, /usr/bin/time -v) of `tolvan transcribe` on one spoken
# sentence in a clean file and in files whose headers lie about their length or give none.
#   bench/transcribe-memory.sh path/to/tolvan path/to/tolvan_hostile_sound_file
set -euo pipefail
tolvan=$1
hostile=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

flite -voice slt -t "Please send the quarterly report to the finance team before Friday." \
    -o "$work/clean.wav"
"$hostile" pipe-flac "$work/clean.wav" | cat >"$work/unknown-length.flac"
sox "$work/clean.wav" "$work/claims-2^36.flac"
"$hostile" claim-length "$work/claims-2^36.flac" $(((1 << 36) - 1))
sox "$work/clean.wav" "$work/claims-10^9.flac"
"$hostile" claim-length "$work/claims-10^9.flac" 1000000000
# Ten minutes and more of real audio: refused at the cap, after reading up to it.
sox -n -r 44100 -c 2 "$work/eleven-minutes.flac" trim 0 660

printf '%-22s %9s %6s %s\n' file size "exit" "max RSS"
for name in clean.wav unknown-length.flac 'claims-2^36.flac' 'claims-10^9.flac' \
    eleven-minutes.flac; do
    status=0
    /usr/bin/time -v -o "$work/time" "$tolvan" transcribe "$work/$name" >/dev/null 2>&1 ||
        status=$?
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    printf '%-22s %9s %6s %d.%d MB\n' "$name" "$(stat -c %s "$work/$name")" "$status" \
        $((rss / 1024)) $((rss % 1024 * 10 / 1024))
done
