/*
 * Drives the editor's modes without a screen by supplying present_frame itself and writing
 * scripted input into Allegro's mouse and key globals. A test calls start, lets a handler begin a
 * mode, then calls run_held_passes; each presented frame is recorded and may release further
 * input, which the following pass reads. The script and its results are shared file-level state,
 * which start replaces.
 */
#include "tests/scripted_frames.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "view/frame_state.h"
#include "app/frame_change.h"
#include "app/frame_present.h"
#include "input/input_mode.h"
#include "input/pointer.h"
#include "view/frame_view.h"
#include "view/map_view.h"
#include "view/readout.h"
#include "view/view_state.h"

namespace scripted {
namespace {

// Kept sorted by frame; next_step divides the steps already applied from those still waiting.
std::vector<step> script_steps;
std::size_t next_step = 0;
int frame_total = 0;
int last_step_frame = 0;
bool was_cut_off = false;
std::vector<snapshot> recorded;
bool shown_last = false;

void apply(const step &s)
{
    switch (s.what) {
    case change::move:
        mouse_x = s.a;
        mouse_y = s.b;
        break;
    case change::buttons:
        mouse_b = s.a;
        break;
    case change::key:
        key[s.a] = char(s.b);
        break;
    case change::wheel:
        // The wheel is added to, while the pointer, buttons and keys are set outright.
        mouse_z += s.a;
        break;
    }
}

void release_everything()
{
    mouse_b = 0;
    for (int k = 0; k < KEY_MAX; ++k)
        key[k] = 0;
}

void on_present()
{
    ++frame_total;
    shown_last = frame_is_new(buffer, mouse_x, mouse_y);
    // Recorded before any step is applied, so the snapshot shows the state that made this frame. A
    // step due after frame 3 first shows in a later one.
    recorded.push_back({panel_x, panel_y, radar_x, radar_y, view_x, view_y, current_tile, grid_flag,
                        sel_x1, sel_y1, sel_x2, sel_y2, getpixel(buffer, PROBE_X, PROBE_Y)});
    while (next_step < script_steps.size() && script_steps[next_step].after_frame <= frame_total)
        apply(script_steps[next_step++]);
    // Counted in presented frames: with the last step at frame 5, input is released at frame 205
    // and the exception comes at frame 405.
    const int past_script = frame_total - last_step_frame;
    // The flag keeps the failure to one report, though the frames after it are past the limit too.
    if (!was_cut_off && past_script >= GRACE_FRAMES) {
        was_cut_off = true;
        release_everything();
        ADD_FAILURE() << "a mode still held the passes " << GRACE_FRAMES
                      << " frames after the script ran out; buttons and keys released";
    }
    // A mode that ignores the release as well would hang the test run.
    if (past_script >= 2 * GRACE_FRAMES)
        throw std::runtime_error("a mode does not end on release");
}

}  // namespace

void start(std::vector<step> script)
{
    script_steps = std::move(script);
    // Stable, so steps due after the same frame are applied in the order the test gave them.
    std::stable_sort(script_steps.begin(), script_steps.end(),
                     [](const step &l, const step &r) { return l.after_frame < r.after_frame; });
    next_step = 0;
    frame_total = 0;
    last_step_frame = 0;
    for (const step &s : script_steps)
        last_step_frame = std::max(last_step_frame, s.after_frame);
    was_cut_off = false;
    recorded.clear();
    // Steps for frame 0 take effect here, before the handler under test runs.
    while (next_step < script_steps.size() && script_steps[next_step].after_frame <= 0)
        apply(script_steps[next_step++]);
}

void run_held_passes()
{
    // Each turn shows the current state first and runs the mode afterwards, so input written
    // during a present reaches the mode in the same turn.
    while (mode_holds()) {
        switch (pass_frame()) {
        case mode_frame::composed: {
            const frame_view v = frame_view_now();
            clear_frame_background(v);
            draw_frame(v);
            draw_readout_cells(v.readout);
            present_frame();
            break;
        }
        case mode_frame::unchanged:
            draw_readout_cells(readout_now());
            present_frame();
            break;
        // Nothing is presented here, so this branch moves neither the frame count nor the script
        // on.
        case mode_frame::hidden:
            rest(1);
            break;
        case mode_frame::notice:  // the notice over the last frame, which no longer shows alone
            forget_presented_frame();
            rest(1);
            break;
        }
        read_wheel();
        start_readout_pass();
        run_mode_pass();
    }
}

int frames_presented() { return frame_total; }
bool last_frame_shown() { return shown_last; }
const std::vector<snapshot> &snapshots() { return recorded; }
bool cut_off() { return was_cut_off; }

}  // namespace scripted

// Defined at global scope, where callers of present_frame link to it; a program can hold only one
// such definition.
void present_frame() { scripted::on_present(); }
