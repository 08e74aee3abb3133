#!/usr/bin/env bash
# Installs the Debian packages Zirpa needs to build, test and run, only those
# that are missing; packages named as arguments instead of them (the fuzzing
# tools). Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libxcb1-dev libical-dev
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libbenchmark-dev xvfb xauth sqlite3 poppler-utils dbus-daemon
    qt6-translations-l10n  # Qt's own dialogs and buttons in Hungarian and German
)
if [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
