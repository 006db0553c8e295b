#!/usr/bin/env bash
# Draws the Record screen (idle, recording, latest transcript; light and dark) into
# docs/screenshots/. Run by hand after changing how the screen looks.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVAN_BUILD_DIR:-$root/build}

cmake --build "$build" --target tolvan_screenshots
mkdir -p "$root/docs/screenshots"
# Off screen, and away from the desktop's own light or dark setting.
QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$build/tests/screenshots/tolvan_screenshots" "$root/docs/screenshots"
