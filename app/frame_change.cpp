#include "app/frame_change.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "view/art_layout.h"

// What the screen was last given.
static std::vector<uint16_t> shown_pixels;  // the frame's rows, one after another, before the pointer
static int shown_w = 0, shown_h = 0;        // its size in pixels; 0 while nothing counts as shown
static int shown_x = 0, shown_y = 0;        // the pointer's position over it
static const BITMAP *shown_sprite = nullptr; // the pointer's image
static int shown_focus_x = 0, shown_focus_y = 0;  // its hot spot
static bool shown_stands = false;           // the screen shows it still, nothing over it

static bool pointer_same(int x, int y)
{
    return x == shown_x && y == shown_y && mouse_sprite == shown_sprite && mouse_x_focus == shown_focus_x &&
           mouse_y_focus == shown_focus_y;
}

static size_t row_bytes(const BITMAP *frame) { return size_t(frame->w) * sizeof(uint16_t); }

static bool pixels_same(const BITMAP *frame)
{
    if (frame->w != shown_w || frame->h != shown_h)
        return false;
    for (int y = 0; y < frame->h; ++y)
        if (std::memcmp(frame->line[y], &shown_pixels[size_t(y) * frame->w], row_bytes(frame)) != 0)
            return false;
    return true;
}

static void keep(const BITMAP *frame, int x, int y)
{
    shown_w = frame->w;
    shown_h = frame->h;
    shown_pixels.resize(size_t(shown_w) * shown_h);
    for (int row = 0; row < frame->h; ++row)
        std::memcpy(&shown_pixels[size_t(row) * frame->w], frame->line[row], row_bytes(frame));
    shown_x = x;
    shown_y = y;
    shown_sprite = mouse_sprite;
    shown_focus_x = mouse_x_focus;
    shown_focus_y = mouse_y_focus;
}

// Only frames of the editor's depth are kept; any other counts as new every time.
bool frame_is_new(const BITMAP *frame, int x, int y)
{
    if (bitmap_color_depth(const_cast<BITMAP *>(frame)) != COLOUR_DEPTH) {
        shown_w = shown_h = 0;
        shown_stands = false;
        return true;
    }
    if (shown_stands && pointer_same(x, y) && pixels_same(frame))
        return false;
    keep(frame, x, y);
    shown_stands = true;
    return true;
}

void forget_presented_frame() { shown_stands = false; }

// The pointer as the library draws it into a frame: its image with the hot spot at the pointer.
bool presented_frame_into(BITMAP *picture)
{
    if (shown_w != picture->w || shown_h != picture->h)
        return false;
    for (int y = 0; y < shown_h; ++y)
        std::memcpy(picture->line[y], &shown_pixels[size_t(y) * shown_w], row_bytes(picture));
    if (shown_sprite)
        draw_sprite(picture, const_cast<BITMAP *>(shown_sprite), shown_x - shown_focus_x, shown_y - shown_focus_y);
    return true;
}
