#!/usr/bin/env bash
# The shell completion of tessarn, tessarn-launch and tessarn-map, driven as
# bash drives it: the completion file sourced, its function called with
# COMP_WORDS and COMP_CWORD set, in a folder of files of every kind. And
# its table beside each command's own --help, so that neither names an
# option the other lacks.
#   tests/check_completion.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$(cd "${1:?usage: check_completion.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=$(cd "${2:?usage: check_completion.sh SOURCE_DIR BUILD_DIR}" && pwd)
export LC_ALL=C
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=SCRIPTDIR/../dist/tessarn-completion.bash
source "$source_dir/dist/tessarn-completion.bash"

passed=0
failed=0
check() { # check NAME COMMAND...: runs the command, counts and reports it
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
    fi
}

# What completing LINE offers, sorted, one a line; the cursor is at the
# end of LINE, so a LINE ending in a space completes a new word.
offered() { # offered LINE
    local words
    read -r -a words <<< "$1"
    [[ $1 == *" " ]] && words+=("")
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    _tessarn_complete "${words[0]}" "${words[-1]}" "${words[-2]:-}"
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
}

# Each row: the line typed, then what it offers, comma-separated, sorted.
COMPLETION_ROWS=(
    "tessarn-map ti|tiled-extension,tiles"
    "tessarn-map |export,import,info,new,render,resize,tiled-extension,tiles"
    "tessarn-map tiled-extension --|--help,--install"
    "tessarn-map tiled-extension |"
    "tessarn-map --|--help,--version"
    "tessarn-map tiles |export,import,info"
    "tessarn-map tiles i|import,info"
    "tessarn-map render level.map out.png --|--fast,--help,--scale,--tiles"
    "tessarn-map render level.map --scale 4|4,40"
    "tessarn-map export level.map out.tmx --encoding z|zlib,zstd"
    "tessarn-map render --tiles |maps,tiles.dat"
    "tessarn-map render |LOUD.MAP,level.map,maps,my level.map"
    "tessarn-map render level.map |maps,tileset.png"
    "tessarn-map export level.map |level.csv,level.json,level.tmj,level.tmx,maps"
    "tessarn-map import |level.csv,level.json,level.tmj,level.tmx,maps"
    "tessarn-map import --at 3,4 |level.csv,level.json,level.tmj,level.tmx,maps"
    "tessarn-map import --ignore-flips l|level.csv,level.json,level.tmj,level.tmx"
    "tessarn-map import --layer |"
    "tessarn-map tiles import |maps,tileset.png,tileset.tsx"
    "tessarn-map tiles import tileset.png |maps,tiles.dat"
    "tessarn-map tiles export tiles.dat maps/|maps/inner.png"
    "tessarn-map info level.map |"
    "tessarn-map new level.map 40x30 --|--help,--layers,--tile"
    "tessarn-map new level.map --layers |1,2,3,4,5,6,7,8"
    "tessarn-map resize |LOUD.MAP,level.map,maps,my level.map"
    "tessarn-map info --v|"
    "tessarn |LOUD.MAP,level.map,maps,my level.map"
    "tessarn my|my level.map"
    "tessarn --|--help,--scale,--version"
    "tessarn --scale |1,2,3,4,auto"
    "tessarn -- |LOUD.MAP,level.map,maps,my level.map"
    "/usr/bin/tessarn-launch --|--help,--scale,--window"
    "tessarn-launch --window le|level.map"
)

completes() { # completes LINE WANTED
    local got
    got=$(cd "$scratch/files" && offered "$1" | paste -sd ,)
    [[ $got == "$2" ]] || { echo "'$1' offers '$got', want '$2'"; return 1; }
}

completion_rows() {
    local row bad=0
    mkdir -p "$scratch/files/maps"
    (cd "$scratch/files" && touch level.map LOUD.MAP "my level.map" tiles.dat tileset.png tileset.tsx level.tmx \
        level.tmj level.csv level.json notes.txt maps/inner.png)
    for row in "${COMPLETION_ROWS[@]}"; do
        completes "${row%%|*}" "${row#*|}" || bad=1
    done
    return $bad
}

# The options a help text names, sorted, one a line, --help left out.
options_named() { # options_named COMMAND...
    "$@" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | grep -vx -- --help | sort -u
}

# The options a row of the table names, sorted, one a line.
options_of_row() { # options_of_row ROW
    local option
    for option in $(_tessarn_field "$1" 1); do echo "${option%%=*}"; done | sort -u
}

# Every row's options are those its command's --help names; the help of a
# program with commands names its commands' too, so it need only hold the row's.
table_matches_help() { # table_matches_help PROGRAM ROWS...
    local program=$1 row bad=0 words help table
    shift
    for row in "$@"; do
        read -r -a words <<< "$(_tessarn_field "$row" 0)"
        help=$(options_named "$program" "${words[@]}")
        table=$(options_of_row "$row")
        if [[ ${#words[@]} -eq 0 && $# -gt 1 ]]; then
            [[ -z $(comm -23 <(echo "$table") <(echo "$help")) ]] || { echo "$program: --help lacks $table"; bad=1; }
        elif [[ $help != "$table" ]]; then
            echo "$program ${words[*]}: --help names '${help//$'\n'/ }', the table '${table//$'\n'/ }'"
            bad=1
        fi
    done
    return $bad
}

check "each line completes as its row says" completion_rows
check "tessarn-map's table names the options of every command's help" \
    table_matches_help "$build/tessarn-map" "${_tessarn_map_rows[@]}"
check "tessarn's table names the options of its help" table_matches_help "$build/tessarn" "${_tessarn_editor_rows[@]}"
check "tessarn-launch's table names the options of its help" \
    table_matches_help "$source_dir/dist/tessarn-launch" "${_tessarn_launch_rows[@]}"

echo "completion: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
