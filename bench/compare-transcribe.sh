#!/usr/bin/env bash
# Times `tolvan transcribe` against the recogniser's own command line on the same files, each
# run from a cold process (model load included), and prints the ratio.
#   bench/compare-transcribe.sh path/to/tolvan [runs]
set -euo pipefail
tolvan=$1
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

sentences=(
    "Please send the quarterly report to the finance team before Friday, and copy the lawyers."
    "The meeting moved to Thursday afternoon because the projector in the big room is broken."
    "Remind me to call the dentist tomorrow morning and to book a table for dinner on Saturday."
)
files=()
for i in "${!sentences[@]}"; do
    flite -voice slt -t "${sentences[$i]}" -o "$work/raw$i.wav"
    sox "$work/raw$i.wav" -r 16000 -c 1 -b 16 "$work/take$i.wav"
    files+=("$work/take$i.wav")
done

seconds() { # command... → wall seconds of `runs` runs over every file
    local start end
    start=$(date +%s.%N)
    for ((r = 0; r < runs; r++)); do
        for f in "${files[@]}"; do "$@" "$f" >/dev/null 2>&1 || true; done
    done
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

audio=0
for f in "${files[@]}"; do
    audio=$(echo "$audio + $(soxi -D "$f")" | bc -l)
done
ours=$(seconds "$tolvan" transcribe)
theirs=$(seconds pocketsphinx_continuous -logfn /dev/null -infile)
printf 'audio per run: %.1f s in %d files, %d runs\n' "$audio" "${#files[@]}" "$runs"
printf 'tolvan transcribe:        %.2f s (real-time factor %.3f)\n' "$ours" "$(echo "$ours / ($audio * $runs)" | bc -l)"
printf 'pocketsphinx_continuous:  %.2f s (real-time factor %.3f)\n' "$theirs" "$(echo "$theirs / ($audio * $runs)" | bc -l)"
printf 'ratio tolvan / pocketsphinx_continuous: %.2f\n' "$(echo "$ours / $theirs" | bc -l)"
