// Scripted stand-in for present_frame in the input tests. Each presented
// frame is counted and recorded, and asked whether it shows anything new; then the script's input changes that are
// due after that frame are written into mouse_x, mouse_y, mouse_b and key[].
// A mode that still holds the passes long after the script ran out gets
// every button and key released and the test marked failed.
#pragma once
#include <cstdint>
#include <vector>

namespace scripted {

enum class change { move, buttons, key, wheel };

struct step {
    int after_frame;  // applied once this many frames have been presented
    change what;
    int a;            // move: x; buttons: mouse_b; key: key number; wheel: notches to add to mouse_z
    int b;            // move: y; key: 1 held, 0 up
};

inline step move_after(int frame, int x, int y) { return {frame, change::move, x, y}; }
inline step buttons_after(int frame, int b) { return {frame, change::buttons, b, 0}; }
inline step key_after(int frame, int k, bool held) { return {frame, change::key, k, held ? 1 : 0}; }
inline step wheel_after(int frame, int notches) { return {frame, change::wheel, notches, 0}; }

// The editor state as present_frame saw it.
struct snapshot {
    int32_t panel_x, panel_y, radar_x, radar_y;
    int32_t view_x, view_y, current_tile, grid_flag;
    int16_t sel_x1, sel_y1, sel_x2, sel_y2;
    int probe;  // buffer pixel at (PROBE_X, PROBE_Y): shows whether buffer was cleared
};

constexpr int PROBE_X = 639;
constexpr int PROBE_Y = 479;
constexpr int GRACE_FRAMES = 200;  // frames past the last step before a holding mode is cut off

// The passes a mode holds after a handler started it, shown as the frame
// loop shows them, until the mode and what it interrupted have ended.
void run_held_passes();

// Whether the last frame presented would have reached the screen: the
// present's own test, against the frame last shown (app/frame_change.h).
bool last_frame_shown();

// Starts a new script; frame count and snapshots begin at zero.
void start(std::vector<step> script);
int frames_presented();
const std::vector<snapshot> &snapshots();
bool cut_off();  // true once a mode outlived the script

}  // namespace scripted
