#include "app/frame_loop.h"

#include <allegro.h>

#include "app/exit_keep.h"
#include "app/frame_change.h"
#include "app/frame_present.h"
#include "app/journal_watch.h"
#include "app/retrace_sleep.h"
#include "app/run_end.h"
#include "app/tile_reload.h"
#include "app/window_title.h"
#include "input/edit_steps.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "input/wheel_pan.h"
#include "view/frame_sources.h"
#include "view/frame_view.h"
#include "view/map_view.h"
#include "view/overlay_state.h"
#include "view/readout.h"
#include "view/view_state.h"

constexpr int HIDDEN_PASS_MS = 5;  // rest of a pass that shows nothing, so a held mode does not spin

// buffer holds, as last shown, the frame this pass would compose: the last
// pass was an editing pass that presented its frame, or found it the same,
// and nothing it or this pass shows has changed since.
static bool frame_kept = false;
static frame_view in_buffer{};       // what the frame in buffer shows: the view composed, the cells printed over it
static notice_view notice_shown{};   // the last notice presented

// The frame's view now, with the pointer as the pass finds it for the cell line.
static frame_view gathered_view()
{
    pointer_frame_x = pointer_x();
    pointer_frame_y = pointer_y();
    return frame_view_now();
}

static void compose(const frame_view &v)
{
    clear_frame_background(v);
    draw_frame(v);
    in_buffer = v;
}

// The frame is composed before the input acts, so a change shows in the next frame.
static void editing_pass()
{
    const frame_view v = gathered_view();
    frame_kept = frame_kept && same_frame(v, in_buffer) && overlay_as_presented() && pointer_buttons() == 0;
    if (!frame_kept)
        compose(v);
    settle_edit_step();
    handle_keys();
    if (mode_holds())
        resume_after_mode(handle_mouse);
    else
        handle_mouse();
    if (!mode_holds())
        handle_wheel_and_pan();
}

// The cells painted or picked in this pass go into its frame, over all the rest.
static bool print_pass_readout()
{
    const readout_view r = readout_now();
    if (r.cells == 0)
        return false;
    draw_readout_cells(r);
    in_buffer.readout.cells = r.cells;
    for (int i = 0; i < r.cells; ++i)
        in_buffer.readout.at[i] = r.at[i];
    return true;
}

// A notice is presented once; the passes it holds after that show nothing new.
static void show_notice_pass()
{
    const notice_view n = notice_now();
    if (same_notice(n, notice_shown)) {
        rest(HIDDEN_PASS_MS);
        return;
    }
    present_notice(n);
    notice_shown = n;
}

static void show_pass()
{
    switch (pass_frame()) {
    case mode_frame::composed:
        compose(gathered_view());
        print_pass_readout();
        present_frame();
        break;
    case mode_frame::unchanged:
        if (print_pass_readout() || !frame_kept)
            present_frame();
        else
            present_same_frame();
        break;
    case mode_frame::hidden:
        rest(HIDDEN_PASS_MS);
        break;
    case mode_frame::notice:
        show_notice_pass();
        break;
    }
}

void main_loop()
{
    read_wheel();  // notches turned before the first pass are not the first pass's
    forget_latched_presses();  // nor are the presses, such as the start-up prompt's key
    end_waits_when(end_asked);  // so Escape ends the run without waiting out the retrace
    // Escape and a quit are seen only between modes, at the top of a pass.
    hold_level();
    while (!(end_asked() && end_granted())) {
        read_wheel();
        take_latched_presses();
        reload_changed_tiles();
        show_level_in_title();
        start_readout_pass();
        watch_journal();
        const bool editing = !mode_holds();
        if (editing)
            editing_pass();
        else
            run_mode_pass();
        // Only a frame an editing pass showed, with no mode starting, can be kept.
        const bool keepable = editing && pass_frame() == mode_frame::unchanged;
        // Showing the frame waits on the display; the level is left whole for the end to keep.
        release_level();
        show_pass();
        hold_level();
        frame_kept = keepable;
    }
    release_level();
}
