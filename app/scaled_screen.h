// The screen for --scale: the graphics mode n times 640 x 480 (the largest
// that fits for auto), and the frame shown on it enlarged with the pointer
// at its enlarged size. At scale 1 the mode is opened as it always was.
#pragma once
#include <allegro.h>

// Opens the graphics mode for the requested scale (1 to 4, or SCALE_AUTO)
// and sets frame_scale to the scale in force: a scale larger than the
// desktop, or whose mode the library refuses, falls back to the next
// smaller, down to 1, with a line on the console. Returns set_gfx_mode's
// result for the last mode tried.
int open_screen(int requested_scale);
// Text of the start-up, in frame pixels: straight onto the screen at scale
// 1, enlarged with the frame otherwise.
void startup_text(int x, int y, const char *text);
// The frame enlarged, the pointer over it at frame pixel (x, y), one blit after vsync.
void present_scaled_frame(int x, int y);
// A frame-sized picture that holds its own pointer, enlarged, one blit after vsync.
void present_scaled_picture(BITMAP *picture);
