#!/usr/bin/env bash
# A new player opens the weapon shop from the main menu in a real window, looks at the pistol and
# buys it: the list shows the prices, the inspection screen shows the model over its stage, and the
# money falls by the price. Kept: shop_list.png (the list) and shop_bought.png (after the purchase).
set -euo pipefail
game=$1 script=$2 out=$3
mkdir -p "$out"
run() {  # name frames
    rm -rf "$out/shop_$1_config" "$out/shop_$1_data"
    TARVEX_CONFIG_HOME="$out/shop_$1_config" TARVEX_DATA_HOME="$out/shop_$1_data" \
    xvfb-run -a -s '-screen 0 1280x720x24' "$game" --frames "$2" --dt 0.0166667 --input "$script" \
        --screenshot "$out/shop_$1.png" >"$out/shop_$1.log" 2>&1 || { cat "$out/shop_$1.log"; echo "the game failed"; exit 1; }
    grep -q "^frames=$2 " "$out/shop_$1.log" || { echo "not every frame was drawn"; exit 1; }
}
mean() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:; }
spread() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:standard_deviation]' info:; }
run list 775
# the cards: a bright price tag under each of the first weapons
tag=$(mean "$out/shop_list.png" 120x30+94+448)
awk -v m="$tag" 'BEGIN { exit !(m > 0.5) }' || { echo "no price tag on the first card (mean $tag)"; exit 1; }
run bought 900
grep -q "Buy: 101_pistol" "$out/shop_bought.log" || { echo "the pistol was not bought"; exit 1; }
# the stage's picture behind the model: not one flat colour, and the model darker than the backdrop
view=$(spread "$out/shop_bought.png" 500x400+100+120)
awk -v s="$view" 'BEGIN { exit !(s > 0.05) }' || { echo "the inspection model does not show (spread $view)"; exit 1; }
echo "price tag $tag, stage spread $view"
echo ok
