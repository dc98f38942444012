#!/usr/bin/env bash
# Escape in the game's window opens the pause menu over the dimmed outdoor range; a click on its Resume
# button closes it again. Both pictures are kept as artifacts.
set -euo pipefail
game=$1 out=$2
mkdir -p "$out"
run() {  # name, input lines
    local name=$1
    printf "$2" >"$out/$name.input"
    TARVEX_DATA_HOME="$out/${name}_data" TARVEX_CONFIG_HOME="$out/${name}_config" \
        xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene scenes/outdoor_range.json --frames 90 --dt 0.0166667 --input "$out/$name.input" \
        --screenshot "$out/$name.png" >"$out/$name.log" 2>&1 || { cat "$out/$name.log"; echo "the game failed"; exit 1; }
}
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
run pause_menu 'f10 lock\nf60 tap Escape\nf70 pointer 640 300\n'
run pause_resume 'f10 lock\nf60 tap Escape\nf70 pointer 640 480\nf75 tap Mouse0\n'
# the menu panel (dark blue-grey) below its last button, and the sky right of it dimmed
read -r r g b <<<"$(pixel "$out/pause_menu.png" 460 585)"
[ "$r" -lt 40 ] && [ "$b" -gt "$r" ] || { echo "no menu panel at 460,585: $r $g $b"; exit 1; }
read -r sr sg sb <<<"$(pixel "$out/pause_menu.png" 1100 280)"
read -r rr rg rb <<<"$(pixel "$out/pause_resume.png" 1100 280)"
[ "$sb" -lt $((rb * 8 / 10)) ] || { echo "the range behind the menu is not dimmed: $sb against $rb"; exit 1; }
# after Resume the same spot shows the range again, not the panel
read -r r2 g2 b2 <<<"$(pixel "$out/pause_resume.png" 460 585)"
[ "$r2" -ne "$r" ] || [ "$b2" -ne "$b" ] || { echo "the menu is still shown after Resume"; exit 1; }
echo ok
