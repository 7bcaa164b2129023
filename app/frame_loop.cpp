#include "app/frame_loop.h"

#include <allegro.h>

#include "app/frame_change.h"
#include "app/frame_present.h"
#include "app/retrace_sleep.h"
#include "app/run_end.h"
#include "app/tile_reload.h"
#include "input/edit_steps.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "input/wheel_pan.h"
#include "view/frame_sources.h"
#include "view/map_view.h"

constexpr int HIDDEN_PASS_MS = 5;  // rest of a pass that shows nothing, so a held mode does not spin

// buffer holds, as last shown, the frame this pass would compose: the last
// pass was an editing pass that presented its frame, or found it the same,
// and nothing it or this pass shows has changed since.
static bool frame_kept = false;

// The frame is composed before the input acts, so a change shows in the next frame.
static void editing_pass()
{
    const bool sources_same = frame_sources_unchanged();
    frame_kept = frame_kept && sources_same && overlay_as_presented() && pointer_buttons() == 0;
    if (!frame_kept) {
        clear_frame_background();
        draw_frame();
    }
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
        if (frame_kept)
            present_same_frame();
        else
            present_frame();
        break;
    case mode_frame::hidden:
        forget_presented_frame();  // what shows meanwhile (a notice) is no frame of ours
        rest(HIDDEN_PASS_MS);
        break;
    }
}


void main_loop()
{
    read_wheel();  // notches turned before the first pass are not the first pass's
    forget_latched_presses();  // nor are the presses, such as the start-up prompt's key
    end_waits_when(end_asked);  // so Escape ends the run without waiting out the retrace
    // Escape and a quit are seen only between modes, at the top of a pass.
    while (!(end_asked() && end_granted())) {
        read_wheel();
        take_latched_presses();
        reload_changed_tiles();
        const bool editing = !mode_holds();
        if (editing)
            editing_pass();
        else
            run_mode_pass();
        // Only a frame an editing pass showed, with no mode starting, can be kept.
        const bool keepable = editing && pass_frame() == mode_frame::unchanged;
        show_pass();
        frame_kept = keepable;
    }
}
