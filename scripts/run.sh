#!/usr/bin/env bash
# Sets up the machine, builds Tolvan and starts it. Arguments are passed to tolvan.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVAN_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$build/src/tolvan" "$@"
