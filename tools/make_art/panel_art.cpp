// The editor writes its texts over these images, so the places of those
// texts stay plain: dark under the light-grey notice line and tile number,
// light under the black button labels and captions.
#include "tools/make_art/panel_art.h"

#include <initializer_list>

#include "tools/make_art/art_paint.h"

// The current tile's preview, and the plain spots under the editor's texts.
constexpr art_rect PREVIEW = {PREVIEW_X, PREVIEW_Y, PREVIEW_X + TILE_IMAGE_PX - 1, PREVIEW_Y + TILE_IMAGE_PX - 1};
constexpr art_rect TILE_NUMBER_WELL = {6, 5, 76, 19};  // dark around "T<n>" at PANEL_NUMBER_X, PANEL_NUMBER_Y
constexpr int CAPTION_PAD = 3;   // plain margin left of and above a caption's first letter
constexpr int CAPTION_W = 45;    // "radar", the longest caption off a button, with its margins
constexpr int CAPTION_H = 14;    // one 8-pixel line with its margins and the shadow under it
constexpr int RADAR_ROW = 0;     // caption rows whose first word lies on the panel, not a button
constexpr int PICK_ROW = 2;
constexpr int PREVIEW_RIM = 4;   // frame width around the preview
constexpr int ARROW_INSET = 5;   // arrow glyph margin inside its button
constexpr int SCREW_INSET = 5;   // corner screws from the panel edge

static void fill(BITMAP *bmp, const art_rect &b, int colour) { rectfill(bmp, b.x1, b.y1, b.x2, b.y2, colour); }

static art_rect grown(const art_rect &b, int by) { return {b.x1 - by, b.y1 - by, b.x2 + by, b.y2 + by}; }

static void sunken(BITMAP *bmp, const art_rect &b, int face)
{
    fill(bmp, b, rgb(130, 140, 160));
    rectfill(bmp, b.x1, b.y1, b.x2 - 1, b.y2 - 1, rgb(16, 18, 24));
    fill(bmp, grown(b, -1), face);
}

static void button(BITMAP *bmp, const art_rect &b, int face)
{
    fill(bmp, b, rgb(0, 0, 0));
    raised_box(bmp, b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, 1, face, rgb(255, 255, 255), rgb(132, 138, 150));
}

static void arrow_button(BITMAP *bmp, const art_rect &b, bool up)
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
    const art_rect rim = grown(PREVIEW, PREVIEW_RIM);
    raised_box(bmp, rim.x1, rim.y1, rim.x2, rim.y2, 2, rgb(96, 104, 122), rgb(170, 178, 196),
               rgb(26, 30, 40));
    fill(bmp, grown(PREVIEW, 1), rgb(0, 0, 0));
}

// The caption of a label row, around the row's first word.
static void caption(BITMAP *bmp, int row)
{
    const int x1 = LABEL_X - CAPTION_PAD, y1 = LABEL_Y[row] - CAPTION_PAD;
    const art_rect b = {x1, y1, x1 + CAPTION_W - 1, y1 + CAPTION_H - 1};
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
    arrow_button(bmp, PANEL_TILE_UP, true);
    arrow_button(bmp, PANEL_TILE_DOWN, false);
    const int face = rgb(216, 220, 228);
    for (const art_rect &b : {PANEL_GRID, PANEL_LOAD, PANEL_SAVE, PANEL_CLS})
        button(bmp, b, face);
    caption(bmp, RADAR_ROW);
    caption(bmp, PICK_ROW);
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
