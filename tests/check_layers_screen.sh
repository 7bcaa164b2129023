#!/usr/bin/env bash
# The layer check on a copy of the source folders with one line planted in
# each case: a drawing to the screen, or the screen taken as a target,
# outside app/ fails the check, which names the line; the screen named in
# a comment or a string does not.
#
#   tests/check_layers_screen.sh <source folder>
set -uo pipefail
src=${1:?source folder}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
failed=0

# plant <case> <file in the copy> <line> <fails: yes or no>
plant() {
  local name=$1 file=$2 line=$3 fails=$4
  rm -rf "${copy:?}"/*
  cp -r "$src"/{app,input,view,map,io,datafile,tools,scripts} "$copy"/
  printf '%s\n' "$line" >>"$copy/$file"
  local out rc
  out=$("$copy/scripts/check-layers.sh" "$copy" 2>&1)
  rc=$?
  if [ "$fails" = yes ] && { [ "$rc" -eq 0 ] || ! grep -qF "$file:" <<<"$out"; }; then
    echo "FAIL $name: the check passed it or did not name $file"
    failed=1
  elif [ "$fails" = no ] && [ "$rc" -ne 0 ]; then
    echo "FAIL $name: the check refused it"
    echo "$out"
    failed=1
  else
    echo "ok   $name"
  fi
}

plant "a blit to the screen in view/" view/map_view.cpp \
  'void planted(BITMAP *b) { blit(b, screen, 0, 0, 0, 0, 1, 1); }' yes
plant "the screen handed out of input/" input/pointer_edit.cpp \
  'BITMAP *planted_target() { return screen; }' yes
plant "the screen as a target in tools/" tools/make_art/make_art.cpp \
  'static BITMAP *const planted_target = screen;' yes
plant "the screen in a comment and a string in view/" view/map_view.cpp \
  'static const char *planted = "screen";  // drawn before it reaches the screen' no
exit "$failed"
