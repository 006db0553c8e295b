#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tolvan needs, then fetches the
# Moonshine speech engine into its cache (skipped without a network).
# Cheap when everything is already there: apt is only touched for missing packages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
    # toolchain
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config clang-format
    # libraries
    libicu-dev libsamplerate0-dev libpulse-dev libsndfile1-dev libx11-dev libxtst-dev
    libpocketsphinx-dev pocketsphinx-en-us
    # our own Wayland client code: the library, its protocol code generator, keymaps
    libwayland-dev libwayland-bin libxkbcommon-dev
    # GSettings, where GNOME keeps its custom keybindings, and the schemas they are written by
    libglib2.0-dev gsettings-desktop-schemas gnome-settings-daemon-common
    # the window on Wayland desktops
    qt6-wayland
    # fetching the Moonshine wheel and unpacking its library and model
    python3-pip unzip
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qcoro-qt6-dev
    qt6-declarative-dev qt6-declarative-dev-tools libcanberra-dev
    # translations: lupdate and lrelease, their CMake functions, and Qt's own words in other
    # languages for the standard dialogs
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    # the window's QML modules, and the sound theme the alert sound comes from
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
    qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
    qml6-module-qttest sound-theme-freedesktop libcanberra-pulse
    # QtQml's own types, which qmllint checks the QML against
    qml6-module-qtqml
    # the accessibility bus: assistive technologies reach the window through it
    at-spi2-core
    # the window's rounded text face and its symbol glyphs, loaded from their installed files
    fonts-quicksand fonts-material-design-icons-iconfont
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xclip xdotool x11-utils dbus sqlite3 time
    # terminal emulators to paste into, on X11 and natively on Wayland
    xterm foot
    # xset, for the key repeat rate while a shortcut is held
    x11-xserver-utils
    # headless compositors with and without the wlroots protocols, the clipboard as other
    # programs read it, a GTK 3 field
    sway weston wl-clipboard zenity
    # KDE Plasma's compositor and its desktop portals (RemoteDesktop, GlobalShortcuts)
    kwin-wayland xdg-desktop-portal xdg-desktop-portal-kde
    # GNOME's compositor with its XWayland, its portal (RemoteDesktop), and dconf, where GNOME's
    # settings live
    mutter xwayland xdg-desktop-portal-gnome dconf-service
    pulseaudio pulseaudio-utils sox libsox-fmt-pulse flite pocketsphinx pocketsphinx-testdata
    mpv mpv-mpris playerctl
    # the Debian package's test: building it, validating what it installs, launching entries
    dpkg-dev file desktop-file-utils appstream libxml2-utils man-db libglib2.0-bin
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq "${missing[@]}"
fi

"$root/scripts/fetch-moonshine.sh"
