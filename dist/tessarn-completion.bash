# Bash completion for the editor tessarn, its launcher tessarn-launch and
# the tool tessarn-map: their commands, options, option values and the
# files each place takes, by their endings. bash-completion loads it by any
# of the three names; sourced by hand it serves all three.

# Each program's table: one row a command, three fields apart by "|":
#   WORDS | OPTIONS | FILES
# WORDS are the command's own words after the program's name (none for a
# program without commands). OPTIONS are the options it takes besides
# --help, which every command takes; one that takes a value is written
# --name=VALUES, where VALUES is a list of words (a,b,c), a range (1..40),
# the endings of a file (.dat), or empty for any value. FILES are the
# endings of the files it takes, one group a place, in order: ".csv,.tmj .map"
# is a table or a Tiled map, then a map file.
_tessarn_editor_rows=(
    "              | --version --scale=1,2,3,4,auto                                   | .map"
)
_tessarn_launch_rows=(
    "              | --window --scale=1,2,3,4,auto                                    | .map"
)
_tessarn_map_rows=(
    "              | --version                                                        |"
    "info          |                                                                  | .map"
    "new           | --layers=1..8 --tile=                                            | .map"
    "resize        | --at= --fill=                                                    | .map"
    "render        | --tiles=.dat --scale=1..40 --fast                                | .map .png"
    "export        | --tiles=.dat --encoding=csv,base64,zlib,gzip,zstd --layer=       | .map .csv,.tmj,.json,.tmx"
    "import        | --size= --at= --crop= --fill= --empty= --ignore-flips --layer=   | .csv,.tmj,.json,.tmx .map"
    "tiles import  | --tile= --margin= --spacing= --filter=nearest,area               | .png,.tsx .dat"
    "tiles export  | --columns=                                                       | .dat .png,.tsx"
    "tiles info    |                                                                  | .dat"
    "tiled-extension | --install                                                      |"
)

# The field of a row, 0 to 2, its spaces at either end trimmed.
_tessarn_field() { # _tessarn_field ROW N
    local fields
    IFS='|' read -r -a fields <<< "$1"
    local field=${fields[$2]:-}
    field=${field#"${field%%[![:space:]]*}"}
    printf '%s' "${field%"${field##*[![:space:]]}"}"
}

# Folders, and the files whose names end in one of ENDINGS (a,b: any case).
_tessarn_files() { # _tessarn_files ENDINGS CUR
    local cur=${2#[\"\']} endings names name ending  # a name begun with a quote is looked up without it
    IFS=',' read -r -a endings <<< "$1"
    compopt -o filenames 2> /dev/null
    mapfile -t names < <(compgen -d -- "$cur")
    COMPREPLY+=("${names[@]}")
    mapfile -t names < <(compgen -f -- "$cur")
    for name in "${names[@]}"; do
        [[ -d $name ]] && continue
        for ending in "${endings[@]}"; do
            [[ ${name,,} == *"$ending" ]] && { COMPREPLY+=("$name"); break; }
        done
    done
}

# Offers those of WORDS that begin with CUR.
_tessarn_offer() { # _tessarn_offer WORDS CUR
    local offered
    mapfile -t offered < <(compgen -W "$1" -- "$2")
    COMPREPLY+=("${offered[@]}")
}

# What an option's value may be: VALUES as the table writes them.
_tessarn_values() { # _tessarn_values VALUES CUR
    local values=$1 cur=$2 words=() n
    case $values in
        .*) _tessarn_files "$values" "$cur"; return ;;
        *..*) for ((n = ${values%..*}; n <= ${values#*..}; n++)); do words+=("$n"); done ;;
        *) IFS=',' read -r -a words <<< "$values" ;;
    esac
    _tessarn_offer "${words[*]}" "$cur"
}

# The VALUES of OPTION in OPTIONS; false for an option that takes none.
_tessarn_option_values() { # _tessarn_option_values OPTIONS OPTION
    local option
    for option in $1; do
        [[ $option == "$2="* ]] && { printf '%s' "${option#*=}"; return 0; }
    done
    return 1
}

# The row whose words the typed words begin with, the longest such.
_tessarn_row_of() { # _tessarn_row_of WORDS...: prints the row
    local row best='' best_length=-1 command
    for row in "${_tessarn_rows[@]}"; do
        read -r -a command <<< "$(_tessarn_field "$row" 0)"
        ((${#command[@]} <= $# && ${#command[@]} > best_length)) || continue
        [[ "${command[*]}" == "${*:1:${#command[@]}}" ]] || continue
        best=$row best_length=${#command[@]}
    done
    printf '%s' "$best"
}

# The next words of the commands the typed words begin: "tiles" after
# tessarn-map, "import export info" after tessarn-map tiles.
_tessarn_next_words() { # _tessarn_next_words WORDS...: prints each once
    local row command seen=" "
    for row in "${_tessarn_rows[@]}"; do
        read -r -a command <<< "$(_tessarn_field "$row" 0)"
        if ((${#command[@]} > $#)) && [[ "${command[*]:0:$#}" == "$*" && $seen != *" ${command[$#]} "* ]]; then
            seen+="${command[$#]} "
            printf '%s\n' "${command[$#]}"
        fi
    done
}

# Within a command: an option's value, an option, or the file of the place
# the cursor is at, counted past the options and their values.
_tessarn_complete_in() { # _tessarn_complete_in ROW CUR ARGUMENTS...
    local row=$1 cur=$2 options word values='' place=0 ended=
    shift 2
    options="--help $(_tessarn_field "$row" 1)"
    for word in "$@"; do
        if [[ -n $values ]]; then
            values=
        elif [[ -z $ended && $word == -- ]]; then
            ended=yes
        elif [[ -z $ended && $word == -?* ]]; then
            values=$(_tessarn_option_values "$options" "$word") && values=${values:-any}
        else
            place=$((place + 1))
        fi
    done
    if [[ -n $values ]]; then
        [[ $values == any ]] || _tessarn_values "$values" "$cur"
    elif [[ -z $ended && $cur == -* ]]; then
        local option names=()
        for option in $options; do names+=("${option%%=*}"); done
        _tessarn_offer "${names[*]}" "$cur"
    else
        local files
        read -r -a files <<< "$(_tessarn_field "$row" 2)"
        ((place < ${#files[@]})) && _tessarn_files "${files[$place]}" "$cur"
    fi
}

_tessarn_complete() { # as complete -F calls it: PROGRAM CUR PREVIOUS
    local program=${1##*/} cur=${COMP_WORDS[COMP_CWORD]}
    local -a _tessarn_rows
    case $program in
        tessarn) _tessarn_rows=("${_tessarn_editor_rows[@]}") ;;
        tessarn-launch) _tessarn_rows=("${_tessarn_launch_rows[@]}") ;;
        tessarn-map) _tessarn_rows=("${_tessarn_map_rows[@]}") ;;
        *) return 0 ;;
    esac
    COMPREPLY=()
    local typed=("${COMP_WORDS[@]:1:COMP_CWORD-1}")
    local next row
    next=$(_tessarn_next_words "${typed[@]}")
    row=$(_tessarn_row_of "${typed[@]}")
    if [[ -n $next ]]; then
        _tessarn_offer "$next" "$cur"
        # The program's own options where it also takes its commands' words.
        [[ $cur == -* && "$(_tessarn_field "$row" 0)" == "${typed[*]}" ]] && _tessarn_complete_in "$row" "$cur"
        return 0
    fi
    [[ -n $row ]] || return 0
    local command
    read -r -a command <<< "$(_tessarn_field "$row" 0)"
    _tessarn_complete_in "$row" "$cur" "${typed[@]:${#command[@]}}"
}

complete -F _tessarn_complete tessarn tessarn-launch tessarn-map
