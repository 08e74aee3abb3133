#!/usr/bin/env bash
# Puts the program and its files into the program folder, and Zirpa's entry in
# the application menu with its icons into the user's data folder. The diary
# zirpa.abs and nevnap.abs are created only when absent: reinstalling never
# touches them. The executable is installed stripped; the build keeps its own
# copy with debug information.
#
# The program folder gets a list of the files put there with their checksums
# (.zirpa-files), so that scripts/uninstall.sh removes only those, and leaves
# any of them the user has changed since.
set -euo pipefail

stage=${1:?stage folder}
home=${2:?program folder}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
apps="$data_home/applications"
icons="$data_home/icons/hicolor"
manifest=.zirpa-files
strip_program=${STRIP:-strip}

fail() { echo "install: $*" >&2; exit 1; }

[ -f "$stage/zirpa" ] || fail "$stage/zirpa is missing: build the program first"
case "$home" in *$'\n'*) fail "the program folder's name must not contain a line break" ;; esac
mkdir -p "$home"
home=$(cd "$home" && pwd)

is_elf() { [ "$(head -c 4 "$1" 2>/dev/null)" = $'\x7fELF' ]; }

# --- The program folder ---------------------------------------------------

listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
declare -A installed=()
stripped=no
for f in "$stage"/*; do
    name=$(basename "$f")
    case "$name" in
        zirpa.abs|nevnap.abs)
            if [ ! -e "$home/$name" ]; then
                cp "$f" "$home/$name.new" && mv "$home/$name.new" "$home/$name"
                echo "Created $home/$name"
            fi
            ;;
        *)
            # Through a temporary name, so a running copy keeps its open executable.
            tmp="$home/.$name.new"
            if is_elf "$f" && command -v "$strip_program" >/dev/null 2>&1; then
                "$strip_program" --strip-all -o "$tmp" "$f"
                chmod --reference="$f" "$tmp"
                stripped=yes
            else
                cp "$f" "$tmp"
            fi
            mv -f "$tmp" "$home/$name"
            (cd "$home" && sha256sum -- "$name") >> "$listed"
            installed[$name]=1
            ;;
    esac
done
[ "$stripped" = yes ] || echo "install: '$strip_program' not found, the executable keeps its debug information" >&2

# Files of an earlier install that this one no longer brings stay listed, so
# that uninstalling still removes them.
if [ -f "$home/$manifest" ]; then
    while IFS= read -r line; do
        name=${line#*  }
        if [ -z "${installed[$name]+x}" ] && [ -e "$home/$name" ]; then
            printf '%s\n' "$line" >> "$listed"
        fi
    done < "$home/$manifest"
fi
cp "$listed" "$home/.$manifest.new" && mv -f "$home/.$manifest.new" "$home/$manifest"

# --- The application menu -------------------------------------------------

# One argument of an Exec= line: quoted when it holds a reserved character,
# with ", `, $ and \ escaped inside the quotes and % doubled; then the
# backslashes are escaped once more, as in every string value.
exec_argument() {
    local s=$1 out="" c i quote=no
    for ((i = 0; i < ${#s}; i++)); do
        c=${s:i:1}
        case "$c" in
            [\"\`\$\\]) out+="\\$c"; quote=yes ;;
            [[:space:]\'\>\<\~\|\&\;\*\?\#\(\)]) out+=$c; quote=yes ;;
            %) out+=%% ;;
            *) out+=$c ;;
        esac
    done
    [ "$quote" = yes ] && out="\"$out\""
    printf '%s' "${out//\\/\\\\}"
}

program="$home/zirpa"
exec_value=$(exec_argument "$program")
tryexec_value=${program//\\/\\\\}

mkdir -p "$apps"
entry="$apps/zirpa.desktop"
while IFS= read -r line || [ -n "$line" ]; do
    line=${line//@EXEC@/"$exec_value"}
    line=${line//@TRYEXEC@/"$tryexec_value"}
    printf '%s\n' "$line"
done < "$source_dir/data/zirpa.desktop.in" > "$apps/.zirpa.desktop.new"
mv -f "$apps/.zirpa.desktop.new" "$entry"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || echo "install: $entry has the problems above" >&2
fi

# --- Icons ------------------------------------------------------------------

# Width and height from a PNG's header, or nothing when it is not a PNG.
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || return 0
    od -An -tu1 -j16 -N8 "$1" | {
        read -r a b c d e f g h
        echo $(( (a << 24) | (b << 16) | (c << 8) | d )) $(( (e << 24) | (f << 16) | (g << 8) | h ))
    }
}

icon_count=0
for png in "$source_dir"/data/pictures/zirpa[0-9]*.png; do
    [ -f "$png" ] || continue
    size=$(png_size "$png")
    width=${size% *}
    if [ -z "$size" ] || [ "$width" != "${size#* }" ] || [ "$width" -lt 1 ]; then
        echo "install: $png is not a square PNG picture, skipped" >&2
        continue
    fi
    # The theme folder follows the picture's real size.
    folder="$icons/${width}x${width}/apps"
    mkdir -p "$folder"
    cp "$png" "$folder/.zirpa.png.new" && mv -f "$folder/.zirpa.png.new" "$folder/zirpa.png"
    icon_count=$((icon_count + 1))
done

# --- The desktop's caches and the zirpa: scheme -------------------------------

if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$apps" >/dev/null 2>&1 || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -f -t "$icons" >/dev/null 2>&1 || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default zirpa.desktop x-scheme-handler/zirpa >/dev/null 2>&1 || true
fi

echo "Zirpa is installed in $home"
echo "Application menu entry: $entry ($icon_count icon sizes in $icons)"
