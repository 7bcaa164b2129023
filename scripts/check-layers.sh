#!/usr/bin/env bash
# Fails if an #include crosses the folders' layering. Includes run
# app -> input -> view -> map -> io, with datafile/ between view/ and io/;
# io/ and map/ are plain C++, without the graphics library, io/ without
# headers from outside io/ and map/ without any but its own and io/'s;
# datafile/ reads the library's datafiles with io/ and the art's sizes; the
# drawing of view/ reads only the frame's view; input/ reads the library's
# key and pointer state but never draws, since only the frame loop of app/
# composes and presents frames, and nothing outside app/ names the
# library's screen, so every pixel reaches it through a frame the frame
# loop presents; tools/ needs nothing of app/ or input/, and tessarn-map
# nothing of the screen's state. Prints every file and line that breaks a
# rule.
#
#   scripts/check-layers.sh [source folder]
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2

directive='[[:space:]]*#[[:space:]]*include[[:space:]]*'
broken=0

# report <what it says> <the lines that break it, one a line, or "">
report() {
  local says=$1 hits=$2
  [ -z "$hits" ] && return
  while IFS= read -r hit; do
    echo "$hit"
    echo "  breaks the rule: $says"
  done <<<"$hits"
  broken=1
}

# rule <what it says> <included name, a regex> <allowed, a regex or ""> <folders...>
rule() {
  local says=$1 included=$2 allowed=$3
  shift 3
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^$directive$included" "$@" | sort)
  [ -n "$allowed" ] && hits=$(grep -vE "^[^:]+:[0-9]+:$directive$allowed" <<<"$hits")
  report "$says" "$hits"
}

rule "io/ and map/ do not include the graphics library" '[<"]allegro' "" io map
rule "io/ includes no project header outside io/" '"' '"io/' io
rule "map/ includes no project header outside map/ and io/" '"' '"(map|io)/' map
rule "datafile/ includes only io/ and the art's sizes" '"' '"(datafile/|io/|view/art_layout\.h)' datafile
rule "view/ includes nothing of app/ or input/" '[<"](app|input)/' "" view
rule "only app/ (and its tests) includes app/" '[<"]app/' "" io map datafile view input tools
rule "tools/ include nothing of input/" '[<"]input/' "" tools
rule "tessarn-map includes nothing of the screen's state" '[<"]view/(view_state|frame_state|map_view)\.h' "" tools/tessarn_map
# The drawing, and every header it includes, cannot name the editor's state:
# it draws only what the frame's view (frame_view.h) holds.
rule "the drawing reads the frame's view, never the editor's state" \
  '"(view/view_state|map/editor_state|map/open_level)\.h"' "" \
  view/{map_view,radar_panel,tile_palette,terrain_palette,readout,file_notice,frame_view,buffer_rows,frame_state,tile_image,palette_pages,terrain_page,tile_terrains}.h \
  view/{help_screen,level_chooser,level_form,overlay_lines,tile_colours,text_wrap}.h \
  view/{map_view,radar_panel,tile_palette,terrain_palette,readout,file_notice,buffer_rows}.cpp \
  view/{help_screen,level_chooser,level_form,overlay_lines,tile_colours,text_wrap}.cpp

# calls <what it says> <called name, a regex> <folders...>
calls() {
  local says=$1 called=$2
  shift 2
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "(^|[^a-z_])$called[[:space:]]*\(" "$@" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | sort)
  report "$says" "$hits"
}

calls "input/ draws nothing: the frame loop composes and presents every frame" \
  '(blit|stretch_blit|textout|textprintf|clear|clear_bitmap|rectfill|putpixel|show_mouse|vsync|draw_frame|present_frame|clear_frame_background)' input
calls "only the frame loop presents a frame" 'present_frame' map view input tools

# names_screen <what it says> <folders...>: the lines whose code, with its
# comments and string literals taken out, names the library's screen (a
# member of that name aside).
names_screen() {
  local says=$1
  shift
  local word='(^|[^A-Za-z0-9_.>])screen([^A-Za-z0-9_]|$)'
  local hits code
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$word" "$@" | while IFS= read -r hit; do
    code=$(sed -E 's#"([^"\\]|\\.)*"##g; s#/\*.*\*/##g; s#//.*$##' <<<"${hit#*:*:}")
    grep -qE "$word" <<<"$code" && echo "$hit"
  done | sort)
  report "$says" "$hits"
}

names_screen "only app/ draws to the screen; the others draw into the frame the frame loop presents" \
  view input map io datafile tools

if [ "$broken" -ne 0 ]; then
  echo "check-layers: includes cross the folders' layering" >&2
  exit 1
fi
