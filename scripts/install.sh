#!/usr/bin/env bash
# Puts the program and its files into the program folder. The diary zirpa.abs
# and nevnap.abs are created only when absent: reinstalling never touches them.
set -euo pipefail

stage=${1:?stage folder}
home=${2:?program folder}

mkdir -p "$home"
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
            cp "$f" "$home/.$name.new" && mv -f "$home/.$name.new" "$home/$name"
            ;;
    esac
done
echo "Zirpa is installed in $home"
