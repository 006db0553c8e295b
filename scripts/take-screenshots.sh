#!/usr/bin/env bash
# Draws every screen (Record, History, a transcript, Settings, the word-list editors, the shortcut
# recorder and the two primers; light and dark) into docs/screenshots/ as
# <screen>-<moment>-<light|dark>.png. Run by hand after changing how a screen looks.
# With a locale (scripts/take-screenshots.sh sv_SE), the screens speak its language and the
# pictures go into docs/screenshots/<locale>/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVAN_BUILD_DIR:-$root/build}
locale=${1:-}

output=$root/docs/screenshots${locale:+/$locale}
cmake --build "$build" --target tolvan_screenshots
mkdir -p "$output"
# Off screen, and away from the desktop's own light or dark setting.
QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$build/tests/screenshots/tolvan_screenshots" "$output" ${locale:+"$locale"}
