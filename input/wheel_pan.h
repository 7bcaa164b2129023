// The wheel and the middle button on the map. A notch scrolls the view one
// cell down or up, with Shift right or left, as the arrow keys do; with
// Ctrl it zooms, away from the user to 40-pixel cells and towards to
// 20-pixel cells, keeping the cell under the pointer under it where the
// map allows. A middle-button drag pans: the map follows the pointer in
// whole cells while a mode holds the passes.
#pragma once

// Once a pass, after the keys and the mouse, when no mode holds.
void handle_wheel_and_pan();
// Something shown over the map that turns its own pages with the wheel (a
// tile palette kept open between passes) sets this; while it answers true,
// the wheel leaves the view alone and the owner reads wheel_notches() itself.
// A palette that is a mode needs no hook: the view's wheel waits while a mode holds.
extern bool (*wheel_taken_elsewhere)();
