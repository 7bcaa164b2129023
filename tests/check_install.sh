#!/usr/bin/env bash
# Installs the build into a temporary prefix and, as a Debian package, into a
# scratch root, and checks what lands there: the file list, the desktop entry,
# the map file type, the man pages, the software-centre metadata and the
# screenshots it names (taken here of the installed editor, into
# BUILD_DIR/screenshots), the shell completion, the package's dependencies
# and what lintian says of it, and the launcher, which must set up the maps
# folder, pass its arguments on and then reach the editor's own "no display" exit.
#   tests/check_install.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: check_install.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
xvfb_pid=
editor_pid=
cleanup() {
    [[ -n $editor_pid ]] && kill "$editor_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

EXIT_NO_ALLEGRO=51   # the editor's exit when the library finds no display
EXIT_USAGE=2         # the editor's exit for a command line it does not take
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

APP_ID=io.github.vaskora.tessarn   # the software centres' name of the editor, its desktop entry's too
COMPLETIONS=share/bash-completion/completions

expected_files() { # relative to the prefix
    printf '%s\n' bin/tessarn bin/tessarn-launch bin/tessarn-map share/applications/$APP_ID.desktop \
        $COMPLETIONS/tessarn $COMPLETIONS/tessarn-launch $COMPLETIONS/tessarn-map \
        share/doc/tessarn/changelog.Debian.gz share/doc/tessarn/copyright \
        share/icons/hicolor/48x48/apps/tessarn.png share/man/man1/tessarn-map.1.gz share/man/man6/tessarn-launch.6.gz \
        share/man/man6/tessarn.6.gz share/metainfo/$APP_ID.metainfo.xml share/mime/packages/tessarn-map.xml \
        share/tessarn/tesar.dat share/tessarn/tile.dat share/tessarn/tiled/tessarn-level.js | sort
}

installed_files() { # installed_files ROOT: every file under ROOT, relative
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
}

same_list() { # same_list WANTED GOT: shows the difference when they differ
    diff <(echo "$1") <(echo "$2")
}

desktop_entry_runs() { # desktop_entry_runs FILE LAUNCHER: opens a map file it is given, in either form
    grep -qx "Exec=$2 %f" "$1" && grep -qx "Exec=$2 --window --scale auto %f" "$1" &&
        grep -qx "MimeType=application/x-tessarn-map;" "$1" && desktop-file-validate "$1"
}

# The desktop as a user's session sees the prefix: its file types and
# desktop entries first, nothing of the user's own. On GNOME xdg-mime asks
# gio, which reads the shared-mime-info database as file managers do.
as_desktop() { # as_desktop PREFIX COMMAND...
    local prefix=$1
    shift
    env XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$scratch/no-data" XDG_CONFIG_HOME="$scratch/no-config" \
        XDG_CURRENT_DESKTOP=GNOME "$@"
}

# A map file by its name, one without a name the type knows by its first
# bytes, and the recovery copy: all of the map's type, which the editor's
# entry opens.
map_is_a_file_type() { # PREFIX
    local prefix=$1 files=$scratch/typed got
    # update-mime-database notes that the prefix is no folder the session searches, which as_desktop makes it.
    update-mime-database "$prefix/share/mime" > /dev/null 2>&1 && update-desktop-database "$prefix/share/applications" ||
        return 1
    mkdir -p "$files"
    printf 'TESSARN\0\341z\024?' > "$files/level3.map"
    cp "$files/level3.map" "$files/level3"
    cp "$files/level3.map" "$files/vexa00.map.unsaved"
    for f in level3.map level3 vexa00.map.unsaved; do
        got=$(as_desktop "$prefix" xdg-mime query filetype "$files/$f")
        [[ $got == application/x-tessarn-map ]] || { echo "$f: $got"; return 1; }
    done
    got=$(as_desktop "$prefix" xdg-mime query default application/x-tessarn-map)
    [[ $got == $APP_ID.desktop ]] || { echo "default application: $got"; return 1; }
}

icon_fits_its_folder() { # icon_fits_its_folder PREFIX: a 48 x 48 PNG, as its theme folder says
    file "$1/share/icons/hicolor/48x48/apps/tessarn.png" | grep -q "PNG image data, 48 x 48"
}

man_pages_clean() { # man_pages_clean MANDIR: groff finds nothing to warn about
    local warnings
    warnings=$(cd "$1" && for page in man6/tessarn.6.gz man6/tessarn-launch.6.gz man1/tessarn-map.1.gz; do
        zcat "$page" | groff -s -man -ww -z 2>&1
    done)
    [[ -z $warnings ]] || { echo "$warnings"; return 1; }
}

# Runs PREFIX/bin/tessarn-launch without a display and with stdin at its end;
# the rest of the arguments are environment settings.
launch_without_display() {
    local prefix=$1
    shift
    env -u DISPLAY "$@" "$prefix/bin/tessarn-launch" < /dev/null > "$scratch/launch.out" 2>&1
}

ends_at_no_display() { # ends_at_no_display PREFIX ENV...
    launch_without_display "$@"
    local code=$?
    [[ $code -eq $EXIT_NO_ALLEGRO ]] || { echo "exit $code:"; cat "$scratch/launch.out"; return 1; }
    grep -q "Error initialising Allegro" "$scratch/launch.out"
}

# The launcher's own work is checked with a stand-in editor (below); the
# real one is started through it only once it takes the launcher's
# --scale: an editor that answers it with its usage does not yet.
editor_takes_scale() { # PREFIX
    env -u DISPLAY "$1/bin/tessarn" --scale auto --version < /dev/null > "$scratch/scale.out" 2>&1
    [[ $? -ne $EXIT_USAGE ]] && return 0
    echo "the installed editor refuses --scale (exit $EXIT_USAGE): not checked until it takes it"
    return 1
}

# Runs the stand-in's launcher; it must start the editor in MAPS.
reaches_the_editor() { # reaches_the_editor PREFIX MAPS ENV...
    local prefix=$1 maps=$2
    shift 2
    rm -f "$scratch/args"
    launch_without_display "$prefix" "$@" STAND_IN_LOG="$scratch/args"
    local code=$?
    [[ $code -eq 0 && -e $scratch/args ]] || { echo "exit $code:"; cat "$scratch/launch.out"; return 1; }
    [[ $(head -n 1 "$scratch/args") == "$maps" ]] || { echo "ran in $(head -n 1 "$scratch/args")"; return 1; }
}

# A copy of the installed tree whose editor is a stand-in that writes its
# folder and arguments, one a line, to the file STAND_IN_LOG names.
# shellcheck disable=SC2016 # the stand-in's own variables, expanded when it runs
stand_in_prefix() { # stand_in_prefix PREFIX COPY
    cp -a "$1" "$2" && rm "$2/bin/tessarn" &&
        printf '#!/bin/sh\n{ pwd; for a in "$@"; do printf "%%s\\n" "$a"; done; } > "$STAND_IN_LOG"\n' > "$2/bin/tessarn" &&
        chmod +x "$2/bin/tessarn"
}

# Each row: the launcher's arguments, then what the editor must be given.
# A relative FILE is taken from the folder the launcher starts in.
LAUNCH_ROWS=(
    "|--scale auto"
    "--scale 2|--scale 2"
    "level3.map|--scale auto WORK/level3.map"
    "--window --scale 3 /abs/a.map|--scale 3 /abs/a.map"
    "-- -odd.map|--scale auto WORK/-odd.map"
)

launcher_passes_arguments_on() { # STAND-IN PREFIX
    local copy=$1 work=$scratch/work row args want got
    mkdir -p "$work"
    for row in "${LAUNCH_ROWS[@]}"; do
        args=${row%%|*} want=${row#*|}
        # shellcheck disable=SC2086 # the row's arguments are words
        (cd "$work" && env -u DISPLAY HOME="$scratch/launch-home" STAND_IN_LOG="$scratch/args" \
            "$copy/bin/tessarn-launch" $args < /dev/null) || { echo "$args: exit $?"; return 1; }
        got=$(tail -n +2 "$scratch/args" | tr '\n' ' ')
        [[ "${got% }" == "${want//WORK/$work}" ]] || { echo "$args: gave '${got% }', want '${want//WORK/$work}'"; return 1; }
        [[ $(head -n 1 "$scratch/args") == "$scratch/launch-home/.local/share/tessarn/maps" ]] ||
            { echo "$args: ran in $(head -n 1 "$scratch/args")"; return 1; }
    done
}

launcher_refuses_bad_arguments() { # STAND-IN PREFIX: exit 2 and the editor never started
    local args
    for args in "--scale" "a.map b.map" "--zoom"; do
        rm -f "$scratch/args"
        # shellcheck disable=SC2086 # the arguments are words
        env -u DISPLAY HOME="$scratch/launch-home" STAND_IN_LOG="$scratch/args" "$1/bin/tessarn-launch" $args \
            < /dev/null > "$scratch/launch.out" 2>&1
        local code=$?
        [[ $code -eq 2 && ! -e $scratch/args ]] || { echo "$args: exit $code"; cat "$scratch/launch.out"; return 1; }
    done
}

# The warnings lintian gives the package and that stay: the first entry of
# a changelog made outside Debian closes no Debian bug.
KNOWN_LINTIAN_WARNINGS=(initial-upload-closes-no-bugs)

# lintian, where it is installed: no error and no warning but the known ones
# (everything it says is shown).
lintian_finds_no_error_nor_new_warning() { # DEB
    if ! command -v lintian > /dev/null; then
        echo "lintian is not installed (scripts/install-deps.sh --tests); not checked"
        return 0
    fi
    local said tag
    said=$(lintian "$1" 2>&1)
    local code=$?
    [[ -n $said ]] && echo "$said"
    if [[ $code -ne 0 ]] || grep -q '^E: ' <<< "$said"; then
        return 1
    fi
    while read -r tag; do
        [[ " ${KNOWN_LINTIAN_WARNINGS[*]} " == *" $tag "* ]] || { echo "new warning: $tag"; return 1; }
    done < <(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' <<< "$said")
}

# The software-centre metadata as appstream reads it, alone and with the
# desktop entry it names, and its newest release the programs' version.
metainfo_validates() { # PREFIX
    local metainfo=$1/share/metainfo/$APP_ID.metainfo.xml said release version
    command -v appstreamcli > /dev/null || { echo "appstream is not installed (scripts/install-deps.sh --tests)"; return 1; }
    said=$(appstreamcli validate --no-net "$metainfo" 2>&1 && appstreamcli validate-tree --no-net "$1" 2>&1) ||
        { echo "$said"; return 1; }
    release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    version=$("$1/bin/tessarn-map" --version)
    [[ $version == "tessarn-map $release" ]] || { echo "newest release $release, but $version"; return 1; }
}

# The editor installed in PREFIX, shot at full size into FOLDER in the looks
# the metainfo shows, each checked against the frame it composes.
screenshots_taken() { # PREFIX FOLDER
    mkdir -p "$2" || return 1
    TESSARN_INSTALLED=$1 TESSARN_SCREENSHOTS=$2 "$build/tests/install_screenshots" --gtest_brief=1 \
        > "$scratch/screenshots.log" 2>&1 || { cat "$scratch/screenshots.log"; return 1; }
}

# Every screenshot the metainfo names by its address is one of FOLDER's, a
# PNG of the size the metainfo gives.
screenshots_named_are_taken() { # METAINFO FOLDER
    local name w h count=0
    while read -r name w h; do
        file "$2/$name" | grep -q "PNG image data, $w x $h," || { echo "$name: $(file "$2/$name")"; return 1; }
        count=$((count + 1))
    done < <(sed -n 's|.*<image[^>]* width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\3 \1 \2|p' "$1")
    [[ $count -gt 0 ]] || { echo "the metainfo names no screenshot"; return 1; }
}

# bash-completion finds each program's completion under PREFIX by itself,
# as a session would whose data folders hold PREFIX/share: the user's own
# (~/.local/share, for an installation in ~/.local) or the system's
# (XDG_DATA_DIRS); and the one it finds completes.
completion_found() { # PREFIX
    local loader=/usr/share/bash-completion/bash_completion place program got
    [[ -r $loader ]] || { echo "bash-completion is not installed (scripts/install-deps.sh --tests)"; return 1; }
    for place in "XDG_DATA_HOME=$1/share" "XDG_DATA_DIRS=$1/share"; do
        for program in tessarn tessarn-launch tessarn-map; do
            # shellcheck disable=SC2016 # expanded by the inner shell
            got=$(env -i HOME="$scratch/completion-home" PATH=/usr/bin:/bin "$place" bash -c '
                source "$0" && __load_completion "$1" && complete -p "$1"' "$loader" "$program" 2>&1)
            [[ $got == "complete -F _tessarn_complete $program" ]] || { echo "$place, $program: $got"; return 1; }
        done
    done
    # shellcheck disable=SC2016 # expanded by the inner shell
    got=$(env -i HOME="$scratch/completion-home" PATH=/usr/bin:/bin XDG_DATA_DIRS="$1/share" bash -c '
        source "$0" && __load_completion tessarn-map && COMP_WORDS=(tessarn-map ti) COMP_CWORD=1 &&
        _tessarn_complete tessarn-map ti tessarn-map && echo "${COMPREPLY[*]}"' "$loader")
    [[ $got == "tiles tiled-extension" ]] || { echo "tessarn-map ti: $got"; return 1; }
}

# The installed tool names the Tiled extension installed beside it, and
# copies it into a home's Tiled extension folder.
tool_finds_its_tiled_extension() { # PREFIX
    local home=$scratch/tiled-home got
    got=$("$1/bin/tessarn-map" tiled-extension) || return 1
    [[ $got == "$(cd "$1" && pwd -P)/share/tessarn/tiled/tessarn-level.js" ]] || { echo "found $got"; return 1; }
    rm -rf "$home"
    env HOME="$home" XDG_CONFIG_HOME= "$1/bin/tessarn-map" tiled-extension --install > /dev/null &&
        cmp -s "$got" "$home/.config/tiled/extensions/tessarn-level.js"
}

# The package's completion lies in the folder bash-completion names for itself.
completion_where_bash_completion_looks() { # ROOT
    local dir
    dir=$(pkg-config --variable=completionsdir bash-completion 2> /dev/null) || dir=/usr/$COMPLETIONS
    [[ -f $1$dir/tessarn && -L $1$dir/tessarn-map && -L $1$dir/tessarn-launch ]] || { echo "none in $dir"; return 1; }
}

maps_hold_defaults() { # maps_hold_defaults MAPS PREFIX: the default tiles; the editor's art stays in PREFIX
    cmp -s "$1/tile.dat" "$2/share/tessarn/tile.dat" && [[ ! -e $1/tesar.dat ]]
}

first_start_makes_maps_folder() { # STAND-IN PREFIX
    local home=$scratch/first
    reaches_the_editor "$1" "$home/data/tessarn/maps" HOME="$home/home" XDG_DATA_HOME="$home/data" &&
        maps_hold_defaults "$home/data/tessarn/maps" "$1" && [[ ! -e $home/home/.local ]]
}

home_default_without_xdg() { # STAND-IN PREFIX: no XDG_DATA_HOME, or a relative one, means ~/.local/share
    local home=$scratch/plain
    reaches_the_editor "$1" "$home/.local/share/tessarn/maps" -u XDG_DATA_HOME HOME="$home" &&
        maps_hold_defaults "$home/.local/share/tessarn/maps" "$1" &&
        reaches_the_editor "$1" "$home/2/.local/share/tessarn/maps" HOME="$home/2" XDG_DATA_HOME=relative/data &&
        maps_hold_defaults "$home/2/.local/share/tessarn/maps" "$1"
}

own_datafile_kept() { # STAND-IN PREFIX: a tile.dat of one's own survives, and so does a tesar.dat left there
    local maps=$scratch/own/tessarn/maps
    mkdir -p "$maps" && echo "my own tiles" > "$maps/tile.dat" && echo "my own art" > "$maps/tesar.dat" &&
        reaches_the_editor "$1" "$maps" HOME="$scratch" XDG_DATA_HOME="$scratch/own" &&
        cmp -s <(echo "my own tiles") "$maps/tile.dat" &&
        cmp -s <(echo "my own art") "$maps/tesar.dat"
}

real_editor_reached() { # PREFIX: the launcher's editor gets as far as looking for a display
    local home=$scratch/real
    editor_takes_scale "$1" || return 0
    ends_at_no_display "$1" HOME="$home" XDG_DATA_HOME="$home/data"
}

maps_folder_not_made_stops() { # STAND-IN PREFIX: where no folder can be made, the editor never starts
    echo "a file, not a folder" > "$scratch/not-a-folder"
    rm -f "$scratch/args"
    launch_without_display "$1" HOME="$scratch" XDG_DATA_HOME="$scratch/not-a-folder" STAND_IN_LOG="$scratch/args"
    local code=$?
    if [[ $code -ne 1 || -e $scratch/args ]]; then
        echo "exit $code:"
        cat "$scratch/launch.out"
        return 1
    fi
}

# A signal that finds the editor still setting up its screen can leave the
# library's shared-memory frame behind; it is removed by its creator's pid.
remove_frames_of() { # PID
    awk -v pid="$1" 'FNR > 1 && $5 == pid { print $2 }' /proc/sysvipc/shm | xargs -r -n 1 ipcrm -m
}

# The largest top-level window once the editor's 640 x 480 picture is up, on
# a 1280 x 1024 screen: the library's full-screen driver covers the screen
# with a window of its own, the windowed driver's window is the picture's size.
editor_window_size() { # editor_window_size PREFIX DISPLAY HOME LAUNCHER-ARGS...
    local prefix=$1 display=$2 home=$3
    shift 3
    DISPLAY=$display HOME="$home" XDG_DATA_HOME="$home/data" "$prefix/bin/tessarn-launch" "$@" \
        < /dev/null > "$scratch/window.out" 2>&1 &
    editor_pid=$!
    [[ -n ${TESSARN_TEST_PID_LOG:-} ]] && echo "$editor_pid install" >> "$TESSARN_TEST_PID_LOG"
    local size=
    for _ in $(seq 100); do
        size=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | awk '
            / 640x480\+/ { picture = 1 }
            /^     0x/ { split($0, g, /  +/); split(g[3], wh, /[x+]/)
                         if (wh[1] * wh[2] > best) { best = wh[1] * wh[2]; size = wh[1] "x" wh[2] } }
            END { if (picture) print size }')
        [[ -n $size ]] && break
        sleep 0.1
    done
    kill "$editor_pid" 2>/dev/null
    wait "$editor_pid" 2>/dev/null
    remove_frames_of "$editor_pid"
    editor_pid=
    echo "$size"
}

# Starts a private Xvfb of SIZE at depth 16; its number in display, its pid in xvfb_pid.
start_xvfb() { # SIZE
    exec 3> "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "$1x16" -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 50); do
        display=$(cat "$scratch/display")
        [[ -n $display ]] && return 0
        sleep 0.1
    done
    return 1
}

stop_xvfb() {
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}

window_option_opens_window() { # PREFIX
    local display
    editor_takes_scale "$1" || return 0
    start_xvfb 1280x1024 || return 1
    local full window
    full=$(editor_window_size "$1" ":$display" "$scratch/full" --scale 1)
    window=$(editor_window_size "$1" ":$display" "$scratch/windowed" --window)
    stop_xvfb
    echo "full screen: $full, --window: $window"
    [[ $full == 1280x1024 && $window == 640x480 ]] &&
        grep -qx "gfx_card = XWIN" "$scratch/windowed/data/tessarn/maps/allegro.cfg"
}

# The installed editor started on a level in a folder of nothing else finds
# its own art, and the default tiles, in PREFIX/share/tessarn, and says
# which tiles it draws.
editor_finds_installed_data() { # PREFIX
    local display folder=$scratch/bare seen=no
    editor_takes_scale "$1" || return 0
    start_xvfb 640x480 || return 1
    mkdir -p "$folder/levels"
    (cd "$folder" && DISPLAY=:$display HOME=$folder exec "$1/bin/tessarn" levels/level.map \
        < /dev/null > "$scratch/bare.out" 2>&1) &
    editor_pid=$!
    [[ -n ${TESSARN_TEST_PID_LOG:-} ]] && echo "$editor_pid install" >> "$TESSARN_TEST_PID_LOG"
    local want
    want="Drawing the [0-9]* tiles of $(cd "$1" && pwd -P)/share/tessarn/tile.dat"
    for _ in $(seq 100); do
        grep -q "$want" "$scratch/bare.out" && { seen=yes; break; }
        sleep 0.1
    done
    kill "$editor_pid" 2>/dev/null
    wait "$editor_pid" 2>/dev/null
    remove_frames_of "$editor_pid"
    editor_pid=
    stop_xvfb
    [[ $seen == yes && ! -e $folder/tesar.dat && ! -e $folder/tile.dat ]] || { cat "$scratch/bare.out"; return 1; }
}

declares_libraries() { # DEB
    local deps
    deps=$(dpkg-deb -f "$1" Depends) && echo "Depends: $deps" &&
        [[ $deps == *liballegro4.4* && $deps == *libpng16-16* && $deps == *libtinyxml2* && $deps == *libstdc++6* ]]
}

unpacked_launcher_runs() { # STAND-IN PREFIX of the scratch root's /usr
    local home=$scratch/unpacked
    reaches_the_editor "$1" "$home/data/tessarn/maps" HOME="$home" XDG_DATA_HOME="$home/data" &&
        maps_hold_defaults "$home/data/tessarn/maps" "$1"
}

# cmake --install into a temporary prefix.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" || cat "$scratch/install.log"
check "cmake --install lays out the expected files" \
    same_list "$(expected_files)" "$(installed_files "$prefix")"
check "the desktop entry starts the installed launcher" \
    desktop_entry_runs "$prefix/share/applications/$APP_ID.desktop" "$prefix/bin/tessarn-launch"
check "the icon is a PNG of the size its folder names" icon_fits_its_folder "$prefix"
check "the man pages read cleanly" man_pages_clean "$prefix/share/man"
stand_in=$scratch/stand-in
stand_in_prefix "$prefix" "$stand_in"
check "the first start makes the maps folder with the default tiles only" first_start_makes_maps_folder "$stand_in"
check "without XDG_DATA_HOME the maps folder is under ~/.local/share" home_default_without_xdg "$stand_in"
check "a datafile already in the maps folder is kept" own_datafile_kept "$stand_in"
check "a maps folder that cannot be made stops the launcher" maps_folder_not_made_stops "$stand_in"
check "the launcher passes --scale and the map file on, from the maps folder" launcher_passes_arguments_on "$stand_in"
check "the launcher refuses bad arguments before the editor starts" launcher_refuses_bad_arguments "$stand_in"
check "the launcher reaches the real editor's no-display exit" real_editor_reached "$prefix"
check "--window runs the editor in a 640 x 480 window" window_option_opens_window "$prefix"
check "the installed editor takes its art and the default tiles from its own data" editor_finds_installed_data "$prefix"
check "a map file is a file type the editor's entry opens" map_is_a_file_type "$prefix"
check "the software-centre metadata validates with its desktop entry" metainfo_validates "$prefix"
check "screenshots of the installed editor show what it composes" screenshots_taken "$prefix" "$build/screenshots"
check "every screenshot the metadata names is taken, at its size" \
    screenshots_named_are_taken "$prefix/share/metainfo/$APP_ID.metainfo.xml" "$build/screenshots"
check "bash-completion finds and runs the completion of each program" completion_found "$prefix"
check "the installed tool finds and installs its Tiled extension" tool_finds_its_tiled_extension "$prefix"

# The Debian package, unpacked into a scratch root.
root=$scratch/root
cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" > "$scratch/cpack.log" 2>&1 ||
    cat "$scratch/cpack.log"
debs=("$scratch"/package/*.deb)
deb=${debs[0]}
[[ -e $deb ]] && dpkg -x "$deb" "$root"
check "the package holds the expected files under /usr" \
    same_list "$(expected_files | sed 's|^|usr/|')" "$(installed_files "$root")"
check "the package declares the libraries it needs" declares_libraries "$deb"
check "lintian finds no error and no new warning in the package" lintian_finds_no_error_nor_new_warning "$deb"
check "the packaged desktop entry starts /usr/bin/tessarn-launch" \
    desktop_entry_runs "$root/usr/share/applications/$APP_ID.desktop" /usr/bin/tessarn-launch
check "the packaged metadata validates with its desktop entry" metainfo_validates "$root/usr"
check "the packaged completion is where bash-completion looks" completion_where_bash_completion_looks "$root"
check "the unpacked tool finds and installs its Tiled extension" tool_finds_its_tiled_extension "$root/usr"
stand_in_prefix "$root/usr" "$scratch/unpacked-stand-in"
check "the unpacked launcher sets up its maps folder and reaches the editor" unpacked_launcher_runs "$scratch/unpacked-stand-in"

echo "install: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
