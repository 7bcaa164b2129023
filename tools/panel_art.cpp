// The editor writes its texts over these images, so the places of those
// texts stay plain: dark under the light-grey notice line and tile number,
// light under the black button labels and captions.
#include "tools/panel_art.h"

#include <initializer_list>

#include "tools/art_paint.h"

struct Box {
    int x1, y1, x2, y2;  // both corners included, relative to the image
};

// Where the editor reads clicks on the panel.
constexpr Box TILE_UP_BUTTON = {5, 30, 25, 50};
constexpr Box TILE_DOWN_BUTTON = {5, 65, 25, 85};
constexpr Box GRID_BUTTON = {150, 10, 190, 30};
constexpr Box LOAD_BUTTON = {100, 40, 140, 60};
constexpr Box SAVE_BUTTON = {150, 40, 190, 60};
constexpr Box CLS_BUTTON = {150, 70, 190, 90};
// Where the editor blits the current tile, and the plain spots under its texts.
constexpr Box PREVIEW = {34, 25, 73, 64};
constexpr Box TILE_NUMBER_WELL = {6, 5, 76, 19};
constexpr Box RADAR_CAPTION = {99, 14, 143, 27};
constexpr Box PICK_CAPTION = {99, 74, 143, 87};
constexpr int PREVIEW_RIM = 4;   // frame width around the preview
constexpr int ARROW_INSET = 5;   // arrow glyph margin inside its button
constexpr int SCREW_INSET = 5;   // corner screws from the panel edge

static void fill(BITMAP *bmp, const Box &b, int colour) { rectfill(bmp, b.x1, b.y1, b.x2, b.y2, colour); }

static Box grown(const Box &b, int by) { return {b.x1 - by, b.y1 - by, b.x2 + by, b.y2 + by}; }

static void sunken(BITMAP *bmp, const Box &b, int face)
{
    fill(bmp, b, rgb(130, 140, 160));
    rectfill(bmp, b.x1, b.y1, b.x2 - 1, b.y2 - 1, rgb(16, 18, 24));
    fill(bmp, grown(b, -1), face);
}

static void button(BITMAP *bmp, const Box &b, int face)
{
    fill(bmp, b, rgb(0, 0, 0));
    raised_box(bmp, b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, 1, face, rgb(255, 255, 255), rgb(132, 138, 150));
}

static void arrow_button(BITMAP *bmp, const Box &b, bool up)
{
    button(bmp, b, rgb(178, 186, 200));
    int left = b.x1 + ARROW_INSET, right = b.x2 - ARROW_INSET, mid = (b.x1 + b.x2) / 2;
    int top = b.y1 + ARROW_INSET + 1, bottom = b.y2 - ARROW_INSET - 1;
    const int ink = rgb(24, 34, 60);
    if (up)
        triangle(bmp, mid, top, left, bottom, right, bottom, ink);
    else
        triangle(bmp, left, top, right, top, mid, bottom, ink);
}

static void preview_frame(BITMAP *bmp)
{
    Box rim = grown(PREVIEW, PREVIEW_RIM);
    raised_box(bmp, rim.x1, rim.y1, rim.x2, rim.y2, 2, rgb(96, 104, 122), rgb(170, 178, 196),
               rgb(26, 30, 40));
    fill(bmp, grown(PREVIEW, 1), rgb(0, 0, 0));
}

static void caption(BITMAP *bmp, const Box &b)
{
    fill(bmp, b, rgb(226, 212, 164));
    rectfill(bmp, b.x1, b.y2, b.x2, b.y2, rgb(150, 136, 96));
}

static void screws(BITMAP *bmp)
{
    const int far_x = PANEL_W - 1 - SCREW_INSET, far_y = PANEL_H - 1 - SCREW_INSET;
    const int spots[][2] = {{SCREW_INSET, far_y}, {far_x, far_y}, {far_x, SCREW_INSET}};
    for (const auto &s : spots) {
        circlefill(bmp, s[0], s[1], 2, rgb(120, 128, 146));
        putpixel(bmp, s[0], s[1], rgb(30, 34, 44));
    }
}

void draw_tool_panel(BITMAP *bmp)
{
    raised_box(bmp, 0, 0, PANEL_W - 1, PANEL_H - 1, 2, rgb(52, 60, 78), rgb(120, 130, 150), rgb(20, 24, 32));
    sunken(bmp, TILE_NUMBER_WELL, rgb(10, 12, 18));
    preview_frame(bmp);
    arrow_button(bmp, TILE_UP_BUTTON, true);
    arrow_button(bmp, TILE_DOWN_BUTTON, false);
    const int face = rgb(216, 220, 228);
    for (const Box &b : {GRID_BUTTON, LOAD_BUTTON, SAVE_BUTTON, CLS_BUTTON})
        button(bmp, b, face);
    caption(bmp, RADAR_CAPTION);
    caption(bmp, PICK_CAPTION);
    screws(bmp);
}

void draw_notice_box(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(20, 26, 48));
    rect(bmp, 0, 0, NOTICE_W - 1, NOTICE_H - 1, rgb(150, 162, 196));
    const int accent = rgb(70, 86, 136);
    rectfill(bmp, 3, 3, NOTICE_W - 4, 4, accent);
    rectfill(bmp, 3, NOTICE_H - 5, NOTICE_W - 4, NOTICE_H - 4, accent);
    int diamond[] = {10, 13, 16, 19, 10, 25, 4, 19};
    polygon(bmp, 4, diamond, rgb(240, 180, 40));
}
