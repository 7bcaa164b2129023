#include "app/frame_loop.h"

#include <allegro.h>

#include "app/frame_change.h"
#include "app/frame_present.h"
#include "app/retrace_sleep.h"
#include "app/tile_reload.h"
#include "input/edit_steps.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "input/wheel_pan.h"
#include "view/map_view.h"

constexpr int HIDDEN_PASS_MS = 5;  // rest of a pass that shows nothing, so a held mode does not spin

// The frame is composed before the input acts, so a change shows in the next frame.
static void editing_pass()
{
    clear_frame_background();
    draw_frame();
    settle_edit_step();
    handle_keys();
    if (mode_holds())
        resume_after_mode(handle_mouse);
    else
        handle_mouse();
    if (!mode_holds())
        handle_wheel_and_pan();
}

static void show_pass()
{
    switch (pass_frame()) {
    case mode_frame::composed:
        clear_frame_background();
        draw_frame();
        present_frame();
        break;
    case mode_frame::unchanged:
        present_frame();
        break;
    case mode_frame::hidden:
        forget_presented_frame();  // what shows meanwhile (a notice) is no frame of ours
        rest(HIDDEN_PASS_MS);
        break;
    }
}

// Escape and a quit are seen only between modes, at the top of a pass.
static bool run_ends() { return !mode_holds() && (key[KEY_ESC] || quit_requested()); }

void main_loop()
{
    read_wheel();  // notches turned before the first pass are not the first pass's
    end_waits_when(run_ends);  // so Escape ends the run without waiting out the retrace
    while (!run_ends()) {
        read_wheel();
        reload_changed_tiles();
        if (mode_holds())
            run_mode_pass();
        else
            editing_pass();
        show_pass();
    }
}
