#include "app/app_shell.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/printable_text.h"
#include "io/program_data.h"
#include "app/console_key.h"
#include "app/exit_keep.h"
#include "app/fps_timer.h"
#include "app/frame_present.h"
#include "app/kept_offer.h"
#include "app/key_repeat.h"
#include "app/library_threads.h"
#include "app/quit_signals.h"
#include "app/random_seed.h"
#include "app/run_end.h"
#include "app/scaled_screen.h"
#include "app/start_level.h"
#include "app/tile_reload.h"
#include "app/tile_set.h"
#include "app/window_title.h"
#include "input/press_latch.h"
#include "input/quit_request.h"
#include "map/map_path.h"
#include "map/open_level.h"
#include "view/datafile_check.h"
#include "datafile/datafile_load.h"
#include "datafile/datafile_places.h"
#include "view/frame_state.h"
#include "view/tile_image.h"
#include "view/view_state.h"

constexpr int STARTUP_LINE_STEP = 10;  // pixel rows between start-up lines
constexpr int FADE_SPEED = 2;
constexpr int STARTUP_KEY_POLL_MS = 10;  // between looks for a key or the close button at the prompt
constexpr int OFFER_LINE = 7;            // the start-up line of the kept work's offer, below the prompt

// The fade works on the palette, so only an 8-bit mode shows it; in any
// other it changes no pixel and only holds the user up.
static void fade_out_if_shown()
{
    if (screen && bitmap_color_depth(screen) == 8)
        fade_out(FADE_SPEED);
}

static void on_close_button() { request_quit(); }
END_OF_FUNCTION(on_close_button)

static void startup_line(int line, const char *text)
{
    startup_text(0, line * STARTUP_LINE_STEP, text);
}

// Closes the library, then leaves the message on the console and ends the run.
[[noreturn]] static void fail_after_exit(int code, const std::string &message)
{
    fade_out_if_shown();
    allegro_exit();
    std::fputs(message.c_str(), stdout);
    if (message.empty() || message.back() != '\n')
        std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(code);
}

void show_banner(const std::string &map_file)
{
    std::fputs("Vaskora TESSARN-16BIT\n"
               "written by the Vaskora team\n"
               "GFX by the Vaskora team\n",
               stdout);
    open_start_level(map_file);
    offer_kept_work();
    std::fputs("Press a key to start\n\n", stdout);
    std::fflush(stdout);
    answer_on_console(wait_console_key());
}

// Without a display the library finds no system driver it can start, by far the likeliest reason here.
static std::string no_display_line()
{
    const char *display = std::getenv("DISPLAY");
    return display && *display ? "No X display could be opened: the X server DISPLAY names cannot be reached"
                               : "No X display could be opened: DISPLAY is not set";
}

static void start_library(int requested_scale)
{
    if (start_with_coarse_wakeups([] { return allegro_init(); }) != 0)
        fail_after_exit(EXIT_NO_ALLEGRO, std::string("Error initialising Allegro ") + allegro_id + "\n" +
                                             no_display_line());
    keep_work_at_exit();
    // A signal in the screen's set-up only asks the run to end, which the
    // start-up prompt then does, so the library takes its frame with it.
    catch_quit_signals();
    set_color_depth(SCREEN_DEPTH);
    buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    if (open_screen(requested_scale) != 0)
        fail_after_exit(EXIT_NO_GFX_MODE, std::string("Error setting graphics mode : ") + allegro_error);
    show_level_in_title();
    startup_text(0, 0, (std::string("initialising ") + allegro_id).c_str());
    LOCK_FUNCTION(on_close_button);
    set_close_button_callback(on_close_button);
}

static void install_devices()
{
    if (install_timer() != 0) {
        textprintf(screen, font, 0, STARTUP_LINE_STEP, LIGHT_TEXT, "Error initialising timer : %s", allegro_error);
        fade_out_if_shown();
        allegro_exit();
        std::exit(EXIT_NO_TIMER);
    }
    install_fps_timer();
    startup_line(1, "initialising timer");
    if (install_mouse() == -1)
        fail_after_exit(EXIT_NO_MOUSE, std::string("Error initialising the mouse :") + allegro_error);
    startup_line(2, "initialising mouse");
    if (install_keyboard() != 0)
        fail_after_exit(EXIT_NO_KEYBOARD, std::string("Error initialising keyboard :") + allegro_error);
    startup_line(3, "initialising keyboard");
    install_press_latch();
    tell_repeats_as_presses();
}

// The reason, when our check refused the file or found none, goes on a line of its own.
[[noreturn]] static void fail_datafile(const std::string &name, const std::string &problem)
{
    fail_after_exit(EXIT_BAD_DATAFILE, "Error loading datafile " + escaped(name) +
                                           (problem.empty() ? "" : "\n" + escaped(problem) + "\n"));
}

// The place found, or the end of the run with where it was looked for.
static std::string found_or_fail(const char *name, const datafile_place &place)
{
    if (place.path.empty())
        fail_datafile(name, place.missing);
    return place.path;
}

static void load_datafiles(const std::string &map_file)
{
    startup_line(4, "loading datafiles");
    const std::vector<std::string> program_folders = program_data_folders();
    const std::string tiles_file = found_or_fail(TILES_FILE, tiles_place(map_file, program_folders));
    const std::string art_file = found_or_fail(EDITOR_ART_FILE, editor_art_place(program_folders));
    std::string tiles_problem, editor_problem;
    watch_tile_file(tiles_file.c_str());
    const tile_set tiles = load_tile_set(tiles_file, tiles_problem);
    editor_data = load_checked_datafile(art_file, editor_problem);
    if (!tiles.data)
        fail_datafile(tiles_file, tiles_problem);
    if (!editor_art_usable(editor_data))
        fail_datafile(art_file, editor_problem);
    use_tile_set(tiles);
    std::printf("Drawing the %d tiles of %s\n", tile_image_count(), escaped(tiles_file).c_str());
    const std::string sheet = describe_tile_set(tiles_file, tiles);
    if (!sheet.empty())
        std::printf("%s\n", sheet.c_str());
    std::fflush(stdout);
}

// The wait at "press any key...": the key's scancode, or 0 when the
// window's close button ended it, which the frame loop then sees at once.
static int wait_startup_key()
{
    while (!keypressed()) {
        if (quit_requested())
            return 0;
        rest(STARTUP_KEY_POLL_MS);
    }
    return readkey() >> 8;
}

void init_editor(int requested_scale, const std::string &map_file)
{
    reset_editor();
    seed_random_brush();
    start_library(requested_scale);
    install_devices();
    load_datafiles(map_file);
    startup_line(5, "I am not responsible for any damage, which may be caused by this software!!");
    startup_line(6, "press any key...");
    startup_line(OFFER_LINE, offer_screen_line());
    answer_on_screen(wait_startup_key());
    fade_out_if_shown();
    clear(screen);
    clear(buffer);
    text_mode(-1);
    hold_level();
    answer_kept_work();
    release_level();
}

// On the console, once the library is closed and the text can be seen:
// the levels the run closed before its end first, then the last one.
static void report_kept_map(const run_ending &ending)
{
    for (const run_level &l : levels_of_run())
        if (!l.open_now && l.path != map_path())
            std::printf("%s had unsaved changes; they are kept in %s\n", escaped(l.path).c_str(),
                        escaped(l.copy).c_str());
    if (ending.kept == recovery_result::kept)
        std::printf("The map had unsaved changes; they are kept in %s\n", escaped(recovery_path()).c_str());
    else if (ending.kept == recovery_result::failed)
        std::printf("The map had unsaved changes, but %s could not be written safely\n%s\n",
                    escaped(recovery_path()).c_str(), escaped(ending.reason).c_str());
    if (ending.kept == recovery_result::failed && ending.journalled)
        std::printf("Every step of them is kept in %s\n", escaped(journal_path()).c_str());
    else if (ending.kept == recovery_result::failed)
        std::printf("%s holds them only as far as it could be written\n", escaped(journal_path()).c_str());
    std::fflush(stdout);
}

int shutdown_editor()
{
    const run_ending &ending = how_the_run_ends();
    work_kept();
    stop_tile_reload();
    fade_out_if_shown();
    allegro_exit();
    report_kept_map(ending);
    return ending.without_changes ? EXIT_CHANGES_NOT_KEPT : 0;
}
