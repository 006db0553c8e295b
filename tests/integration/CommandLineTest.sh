#!/usr/bin/env bash
# The built program's command line: each line of the table is what a user or the desktop types,
# and what the program must answer (exit status, standard error) before any window or bus.
tolvan=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session.sh"
use_scratch_home
dir=$session_dir

# Arguments | exit status | standard error, whole.
usage_errors=(
    "--bogus|2|tolvan: unknown command or option '--bogus' (see tolvan --help)"
    "-x|2|tolvan: unknown command or option '-x' (see tolvan --help)"
    "bogus|2|tolvan: unknown command or option 'bogus' (see tolvan --help)"
    "--help=yes|2|tolvan: unknown command or option '--help=yes' (see tolvan --help)"
    "copy-latest now|2|tolvan: copy-latest takes no arguments (see tolvan --help)"
    "toggle twice|2|tolvan: toggle takes no arguments (see tolvan --help)"
    "toggle --help|2|tolvan: toggle takes no arguments (see tolvan --help)"
    "quit --hidden|2|tolvan: quit takes no arguments (see tolvan --help)"
    "--version --hidden|2|tolvan: --version takes no arguments (see tolvan --help)"
    "--hidden --hidden|2|tolvan: --hidden takes no arguments (see tolvan --help)"
    "--hidden toggle|2|tolvan: --hidden takes no arguments (see tolvan --help)"
    "-h quit|2|tolvan: -h takes no arguments (see tolvan --help)"
    "transcribe|2|tolvan: transcribe takes one FILE (see tolvan --help)"
    "transcribe --|2|tolvan: transcribe takes one FILE (see tolvan --help)"
    "transcribe a.wav b.wav|2|tolvan: transcribe takes one FILE (see tolvan --help)"
    "transcribe -- a.wav b.wav|2|tolvan: transcribe takes one FILE (see tolvan --help)"
)
for row in "${usage_errors[@]}"; do
    IFS='|' read -r line expected_status expected_error <<<"$row"
    read -ra arguments <<<"$line"
    status=0
    "$tolvan" "${arguments[@]}" >"$dir/out" 2>"$dir/err" || status=$?
    check "'$line': status" "$expected_status" "$status"
    check "'$line': standard error" "$expected_error" "$(cat "$dir/err")"
    check "'$line': nothing on standard output" "" "$(cat "$dir/out")"
done

# Help lists every command and option, from either spelling.
for help in --help -h; do
    status=0
    "$tolvan" "$help" >"$dir/out" 2>"$dir/err" || status=$?
    check "$help: status" 0 "$status"
    check "$help: nothing on standard error" "" "$(cat "$dir/err")"
    for entry in "copy-latest" "quit" "toggle" "transcribe \[--\] FILE" "--hidden" \
        "-h, --help" "--version"; do
        check "$help lists $entry" yes "$(grep -qE "^  $entry( |$)" "$dir/out" && echo yes || echo no)"
    done
done

check "--version" yes "$("$tolvan" --version | grep -qE '^tolvan [0-9]+\.[0-9]+\.[0-9]+$' &&
    echo yes || echo no)"

# A FILE reaches transcribe as given, a dashed one behind --; a missing file is the command's own
# failure (status 1), not a usage error.
for line in "transcribe $dir/missing.wav" "transcribe -- -missing.wav"; do
    read -ra arguments <<<"$line"
    status=0
    (cd "$dir" && "$tolvan" "${arguments[@]}") >"$dir/out" 2>"$dir/err" || status=$?
    check "'$line': status" 1 "$status"
    check "'$line': names the file" yes \
        "$(grep -q -- "missing.wav" "$dir/err" && echo yes || echo "no: $(cat "$dir/err")")"
done

finish_checks
