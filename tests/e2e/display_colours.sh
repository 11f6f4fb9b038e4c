# shellcheck shell=bash
# The colours the display draws, the check that a screenshot holds only them, the count of pixels
# of one colour and of those two screenshots differ in; sourced by the end-to-end tests of both
# builds.

# The 13 spark colours, black, and the grey of the smoke trails, as RRGGBB.
DISPLAY_COLOURS=(000000 202020 0000FF 00FF00 00FFFF 8080FF 80FF80 80FFFF FF0000 FF00FF FF8080 FF80FF FFFF00 FFFF80 FFFFFF)

# screenshot_colours PNG: the colours in the image, one RRGGBB a line.
screenshot_colours() { convert "$1" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | tr -d '#'; }

# display_colours_problem PNG: says what is wrong and fails when the image holds a colour the
# display never draws or is all black.
display_colours_problem() {
  local found colour
  found=$(screenshot_colours "$1")
  for colour in $found; do
    [[ " ${DISPLAY_COLOURS[*]} " == *" $colour "* ]] || { echo "$(basename "$1") holds the colour #$colour, which the display never draws"; return 1; }
  done
  grep -qv '^000000$' <<<"$found" || { echo "$(basename "$1") is all black: no fireworks"; return 1; }
}

# colour_pixels PNG RRGGBB: how many pixels of the image are that colour.
colour_pixels() {
  convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -format '%[fx:round(mean*w*h)]' info:
}

# differing_pixels A.png B.png [WxH+X+Y]: how many pixels differ between two screenshots of one
# size (within that box), as a whole number (compare writes large counts in exponent notation); 0
# when they cannot be compared.
differing_pixels() {
  { compare -metric AE "$1${3:+[$3]}" "$2${3:+[$3]}" null: 2>&1 || true; } | awk 'NR == 1 { n = $1 + 0 } END { printf "%.0f\n", n }'
}
