#!/bin/sh
# Regenerates Zirpa's pictures (PNG files and katkep_names.txt in this
# directory), most of them from the Noto Color Emoji font.
# Needs: g++, pkg-config, qt6-base-dev, fonts-noto-color-emoji.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
exe=${TMPDIR:-/tmp}/zirpa_render_pictures

if ! fc-list 2>/dev/null | grep -q 'Noto Color Emoji'; then
    echo "render_pictures.sh: font Noto Color Emoji missing; install fonts-noto-color-emoji" >&2
    exit 1
fi

# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -fPIC "$here/render_pictures.cpp" -o "$exe" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$exe" "$here"
rm -f "$exe"
