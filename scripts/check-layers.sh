#!/usr/bin/env bash
# Fails if an #include crosses the folders' layering. Includes run
# app -> input -> view -> map; input/ may include app/frame_present.h and
# nothing else of app/; map/ is plain C++, without the graphics library and
# without headers from outside map/; tools/ needs nothing of app/. Prints
# every file and line that breaks a rule.
#
#   scripts/check-layers.sh [source folder]
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2

directive='[[:space:]]*#[[:space:]]*include[[:space:]]*'
broken=0

# rule <what it says> <included name, a regex> <allowed, a regex or ""> <folders...>
rule() {
  local says=$1 included=$2 allowed=$3
  shift 3
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^$directive$included" "$@" | sort)
  [ -n "$allowed" ] && hits=$(grep -vE "^[^:]+:[0-9]+:$directive$allowed" <<<"$hits")
  [ -z "$hits" ] && return
  while IFS= read -r hit; do
    echo "$hit"
    echo "  breaks the rule: $says"
  done <<<"$hits"
  broken=1
}

rule "map/ does not include the graphics library" '[<"]allegro' "" map
rule "map/ includes no project header outside map/" '"' '"map/' map
rule "view/ includes nothing of app/ or input/" '[<"](app|input)/' "" view
rule "input/ includes only app/frame_present.h of app/" '[<"]app/' '[<"]app/frame_present\.h[>"]' input
rule "only app/ (and its tests) includes app/" '[<"]app/' "" map view tools

if [ "$broken" -ne 0 ]; then
  echo "check-layers: includes cross the folders' layering" >&2
  exit 1
fi
