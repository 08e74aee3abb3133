#!/usr/bin/env bash
# Removes what the install step put in place: the application menu entry, the
# icons, the autostart entry and the program's files in the program folder.
# The diary (zirpa.abs with its -wal and -shm files), nevnap.abs, defaults.ini
# and anything else made in the program folder stay, and are listed at the end.
#
# Usage: uninstall.sh PROGRAM_FOLDER [STAGE_FOLDER]
# The program's files are those listed in the folder's .zirpa-files, each
# removed only while it is unchanged since it was installed (the executable
# always, since the program may update itself). Without that list, the files
# identical to those of the stage folder are removed.
set -euo pipefail

home=${1:?program folder}
stage=${2:-}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
apps="$data_home/applications"
icons="$data_home/icons/hicolor"
manifest=.zirpa-files

# The program folder as written into the entries: as given (made absolute) and
# with symbolic links resolved.
if [ -d "$home" ]; then
    home_given=$(cd "$home" && pwd)
    home_real=$(cd "$home" && pwd -P)
else
    case "$home" in /*) home_given=$home ;; *) home_given="$PWD/$home" ;; esac
    home_real=$home_given
fi

# Never removed from the program folder, whatever a list says.
keep_always() {
    case "$1" in
        zirpa.abs|zirpa.abs-*|nevnap.abs|nevnap.abs-*|defaults.ini) return 0 ;;
    esac
    return 1
}

# An entry whose KEY names a folder or program other than this one's belongs to
# another install and stays.
names_other_install() {
    local file=$1 key=$2 value
    shift 2
    value=$(sed -n "s/^$key=//p" "$file" | head -n 1)
    [ -n "$value" ] || return 1
    for candidate in "$@"; do
        [ "$value" = "$candidate" ] && return 1
    done
    return 0
}

kept_outside=()

# --- The application menu entry, the icons and the autostart entry -----------

entry="$apps/zirpa.desktop"
other_entry=no
if [ -f "$entry" ]; then
    if names_other_install "$entry" TryExec \
        "${home_given//\\/\\\\}/zirpa" "${home_real//\\/\\\\}/zirpa"; then
        other_entry=yes
        kept_outside+=("$entry and the icons (they start the Zirpa of another folder)")
    else
        rm -f "$entry"
        echo "Removed $entry"
    fi
fi

if [ "$other_entry" = no ]; then
    icon_count=0
    for icon in "$icons"/*/apps/zirpa.png; do
        [ -f "$icon" ] || continue
        rm -f "$icon"
        rmdir "${icon%/zirpa.png}" "${icon%/apps/zirpa.png}" 2>/dev/null || true
        icon_count=$((icon_count + 1))
    done
    [ "$icon_count" -eq 0 ] || echo "Removed the icons ($icon_count sizes) from $icons"
fi

autostart="$config_home/autostart/zirpa.desktop"
if [ -f "$autostart" ]; then
    if names_other_install "$autostart" Path "$home_given" "$home_real"; then
        kept_outside+=("$autostart (it starts the Zirpa of another folder)")
    else
        rm -f "$autostart"
        echo "Removed $autostart"
    fi
fi

# The zirpa: scheme's default handler, when it is this entry and the entry is gone.
mimeapps="$config_home/mimeapps.list"
if [ ! -e "$entry" ] && [ -f "$mimeapps" ] &&
    grep -qx 'x-scheme-handler/zirpa=zirpa\.desktop;\{0,1\}' "$mimeapps"; then
    sed -i '/^x-scheme-handler\/zirpa=zirpa\.desktop;\{0,1\}$/d' "$mimeapps"
fi

if command -v update-desktop-database >/dev/null 2>&1 && [ -d "$apps" ]; then
    update-desktop-database -q "$apps" >/dev/null 2>&1 || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$icons/icon-theme.cache" ]; then
    gtk-update-icon-cache -q -f -t "$icons" >/dev/null 2>&1 || true
fi

# --- The program folder ---------------------------------------------------------

if [ ! -d "$home" ]; then
    echo "There is no program folder $home"
else
    changed=()
    removed=0
    remove_program_file() {
        rm -f -- "$home/$1" "$home/.$1.new"
        removed=$((removed + 1))
    }
    if [ -f "$home/$manifest" ]; then
        while IFS= read -r line; do
            sum=${line%%  *}
            name=${line#*  }
            case "$name" in ''|.|..|*/*) continue ;; esac
            keep_always "$name" && continue
            [ -f "$home/$name" ] || continue
            if [ "$name" = zirpa ] ||
                [ "$(sha256sum < "$home/$name" | cut -d ' ' -f 1)" = "$sum" ]; then
                remove_program_file "$name"
            else
                changed+=("$name")
            fi
        done < "$home/$manifest"
        rm -f -- "$home/$manifest" "$home/.$manifest.new"
    elif [ -n "$stage" ] && [ -d "$stage" ]; then
        for f in "$stage"/*; do
            [ -f "$f" ] || continue
            name=$(basename "$f")
            keep_always "$name" && continue
            [ -f "$home/$name" ] || continue
            if [ "$name" = zirpa ] || cmp -s "$f" "$home/$name"; then
                remove_program_file "$name"
            else
                changed+=("$name")
            fi
        done
    elif [ -f "$home/zirpa" ]; then
        remove_program_file zirpa
    fi
    # The copy of the executable the program keeps while it updates itself.
    rm -f -- "$home/zirpa_regi"
    echo "Removed $removed program files from $home"

    left=()
    while IFS= read -r -d '' f; do
        left+=("$(basename "$f")")
    done < <(find "$home" -mindepth 1 -maxdepth 1 -print0 | sort -z)
    if [ ${#left[@]} -eq 0 ]; then
        rmdir "$home" && echo "Removed the empty folder $home"
    else
        echo "Kept in $home:"
        for name in "${left[@]}"; do
            case "$name" in
                zirpa.abs) note="your diary" ;;
                zirpa.abs-wal|zirpa.abs-shm) note="part of your diary" ;;
                nevnap.abs*) note="the name days" ;;
                defaults.ini) note="your first-start settings" ;;
                *) note="" ;;
            esac
            for c in "${changed[@]+"${changed[@]}"}"; do
                [ "$c" = "$name" ] && note="changed since it was installed"
            done
            echo "  $name${note:+ ($note)}"
        done
    fi
fi

for k in "${kept_outside[@]+"${kept_outside[@]}"}"; do
    echo "Kept $k"
done
