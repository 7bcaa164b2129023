#include "app/app_shell.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/console_key.h"
#include "app/fps_timer.h"
#include "app/frame_present.h"
#include "app/quit_signals.h"
#include "app/start_map.h"
#include "app/tile_reload.h"
#include "input/quit_request.h"
#include "map/edit_history.h"
#include "map/map_path.h"
#include "map/recovery_copy.h"
#include "view/datafile_check.h"
#include "view/datafile_load.h"
#include "view/frame_state.h"
#include "view/tile_datafile_load.h"
#include "view/tile_image.h"
#include "view/view_state.h"

static const char TILES_FILE[] = "tile.dat";
static const char EDITOR_FILE[] = "tesar.dat";
constexpr int STARTUP_LINE_STEP = 10;  // pixel rows between start-up lines
constexpr int FADE_SPEED = 2;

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
    textout(screen, font, text, 0, line * STARTUP_LINE_STEP, LIGHT_TEXT);
}

// Closes the library, then leaves the message on the console and ends the run.
[[noreturn]] static void fail_after_exit(int code, const std::string &message)
{
    fade_out_if_shown();
    allegro_exit();
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    std::exit(code);
}

void show_banner(bool map_named)
{
    std::fputs("Vaskora TESSARN-16BIT\n"
               "written by the Vaskora team\n"
               "GFX by the Vaskora team\n",
               stdout);
    if (recovery_copy_exists())
        std::printf("%s holds changes not saved in an earlier run\n", recovery_path());
    read_start_map(map_named);
    std::fputs("Press a key to start\n\n", stdout);
    std::fflush(stdout);
    wait_console_key();
}

static void start_library()
{
    if (allegro_init() != 0)
        fail_after_exit(EXIT_NO_ALLEGRO, std::string("Error initialising Allegro ") + allegro_id);
    set_color_depth(SCREEN_DEPTH);
    buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    if (set_gfx_mode(GFX_AUTODETECT, SCREEN_W_PX, SCREEN_H_PX, 0, 0) != 0)
        fail_after_exit(EXIT_NO_GFX_MODE, std::string("Error setting graphics mode : ") + allegro_error);
    textprintf(screen, font, 0, 0, LIGHT_TEXT, "initialising %s", allegro_id);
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
}

// The reason, when our check refused the file, goes on a line of its own.
[[noreturn]] static void fail_datafile(const char *name, const std::string &problem)
{
    fail_after_exit(EXIT_BAD_DATAFILE,
                    std::string("Error loading datafile ") + name + (problem.empty() ? "" : "\n" + problem + "\n"));
}

static void load_datafiles()
{
    startup_line(4, "loading datafiles");
    std::string tiles_problem, editor_problem;
    watch_tile_file(TILES_FILE);
    tiles_data = load_checked_tiles(TILES_FILE, tiles_problem);
    editor_data = load_checked_datafile(EDITOR_FILE, editor_problem);
    if (!tiles_usable(tiles_data))
        fail_datafile(TILES_FILE, tiles_problem);
    if (!editor_art_usable(editor_data))
        fail_datafile(EDITOR_FILE, editor_problem);
    prepare_tile_images(tiles_data);
}

void init_editor()
{
    reset_editor();
    put_start_map();
    reset_history();
    mark_map_saved();
    start_library();
    install_devices();
    load_datafiles();
    startup_line(5, "I am not responsible for any damage, which may be caused by this software!!");
    startup_line(6, "press any key...");
    readkey();
    fade_out_if_shown();
    clear(screen);
    clear(buffer);
    text_mode(-1);
    catch_quit_signals();
}

// One line on the console, once the library is closed and the text can be seen.
static void report_kept_map(recovery_result kept)
{
    if (kept == recovery_result::kept)
        std::printf("The map had unsaved changes; they are kept in %s\n", recovery_path());
    else if (kept == recovery_result::failed)
        std::printf("The map had unsaved changes, but %s could not be written safely\n", recovery_path());
    std::fflush(stdout);
}

void shutdown_editor()
{
    // Kept first, while a second signal still only asks the loop to end.
    const recovery_result kept = keep_unsaved_map();
    stop_tile_reload();
    fade_out_if_shown();
    allegro_exit();
    report_kept_map(kept);
}
