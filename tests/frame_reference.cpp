#include "tests/frame_reference.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>

#include "map/editor_state.h"
#include "map/open_level.h"
#include "view/view_state.h"
#include "view/frame_state.h"
#include "view/map_view.h"
#include "view/radar_panel.h"
#include "view/tile_image.h"

namespace {

// A copy of the image turned as Tiled describes a cell's flips, one after
// another: the diagonal flip (a transpose) first, then left to right, then
// top to bottom.
BITMAP *flipped_copy(BITMAP *image, cell_t flips)
{
    const int side = image->w;
    BITMAP *from = create_bitmap_ex(16, side, side);
    BITMAP *to = create_bitmap_ex(16, side, side);
    blit(image, from, 0, 0, 0, 0, side, side);
    const struct {
        cell_t flag;
        int (*x)(int x, int y, int side);
        int (*y)(int x, int y, int side);
    } steps[] = {
        {FLIP_D, [](int, int y, int) { return y; }, [](int x, int, int) { return x; }},
        {FLIP_H, [](int x, int, int s) { return s - 1 - x; }, [](int, int y, int) { return y; }},
        {FLIP_V, [](int x, int, int) { return x; }, [](int, int y, int s) { return s - 1 - y; }},
    };
    for (const auto &step : steps) {
        if (!(flips & step.flag))
            continue;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                putpixel(to, x, y, getpixel(from, step.x(x, y, side), step.y(x, y, side)));
        std::swap(from, to);
    }
    destroy_bitmap(to);
    return from;
}

// The tile's picture at the zoom's cell size, as stretch_blit scales it, then flipped.
BITMAP *cell_picture(int tile, cell_t flips, int side)
{
    BITMAP *scaled = create_bitmap_ex(16, side, side);
    stretch_blit(tile_image(tile), scaled, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, 0, 0, side, side);
    BITMAP *picture = flipped_copy(scaled, flips);
    destroy_bitmap(scaled);
    return picture;
}

// Every cell of the level black, then every visible layer bottom first,
// the library skipping the mask colour (masked_blit) above the first layer
// except for the placeholder; empty cells draw nothing, nor do cells past
// the level.
void draw_view_reference(int origin_x, int origin_y)
{
    const level &lv = current_level();
    const int s = cell_px();
    for (int row = 0; row < view_rows(); ++row)
        for (int col = 0; col < view_cols(); ++col)
            if (cell_in_level(lv, {origin_x + col, origin_y + row}))
                rectfill(buffer, col * s, row * s, col * s + s - 1, row * s + s - 1, 0);
    for (int layer = 0; layer < int(lv.layers.size()); ++layer) {
        if (lv.layers[layer].hidden)
            continue;
        for (int row = 0; row < view_rows(); ++row)
            for (int col = 0; col < view_cols(); ++col) {
                const cell_pos c{origin_x + col, origin_y + row};
                if (!cell_in_level(lv, c) || cell_empty(level_cell(lv, layer, c)))
                    continue;
                const cell_t cell = level_cell(lv, layer, c);
                BITMAP *image = tile_image(tile_of(cell));
                const bool whole = layer == 0 || image == tile_placeholder();
                if (whole && !(cell & CELL_FLIPS)) {
                    if (zoom_mode == ZOOM_NEAR)
                        blit(image, buffer, 0, 0, col * s, row * s, TILE_IMAGE_PX, TILE_IMAGE_PX);
                    else
                        stretch_blit(image, buffer, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, col * s, row * s, s, s);
                    continue;
                }
                BITMAP *picture = cell_picture(tile_of(cell), cell & CELL_FLIPS, s);
                if (whole)
                    blit(picture, buffer, 0, 0, col * s, row * s, s, s);
                else
                    masked_blit(picture, buffer, 0, 0, col * s, row * s, s, s);
                destroy_bitmap(picture);
            }
    }
}

void draw_selection_reference()
{
    const int s = cell_px();
    const int x1 = sel_x1, y1 = sel_y1, x2 = sel_x2, y2 = sel_y2;
    rectfill(buffer, x1 * s, y1 * s, x2 * s + s, y2 * s + s, LIGHT_TEXT);
}

void draw_grid_reference()
{
    const int s = cell_px();
    for (int y = 0; y <= GRID_LAST_Y; y += s)
        hline(buffer, 0, y, SCREEN_W_PX - 1, GRID_COLOUR);
    for (int x = 0; x <= GRID_LAST_X; x += s)
        vline(buffer, x, 0, GRID_LAST_Y, GRID_COLOUR);
}

// The tile of the topmost visible layer not empty at the cell; 0 where none is.
int radar_tile(const level &lv, cell_pos c)
{
    int tile = 0;
    for (int layer = 0; layer < int(lv.layers.size()); ++layer)
        if (!lv.layers[layer].hidden && !cell_empty(level_cell(lv, layer, c)))
            tile = tile_of(level_cell(lv, layer, c));
    return tile;
}

// One pixel a cell up to RADAR_PX a side; a larger level scaled by
// f = its larger side / RADAR_PX, pixel p showing cell floor(p x f), and
// cell c lying under pixel floor(c / f) (left of the radar for an origin past its edge).
int radar_cell(int p, int larger) { return larger <= RADAR_PX ? p : int(std::floor(double(p) * larger / RADAR_PX)); }
int radar_pixel(int c, int larger) { return larger <= RADAR_PX ? c : int(std::floor(double(c) * RADAR_PX / larger)); }

void draw_radar_reference(int origin_x, int origin_y)
{
    const level &lv = current_level();
    const int larger = std::max(lv.width, lv.height);
    for (int y = radar_y; y < radar_y + RADAR_PX; ++y)
        for (int x = radar_x; x < radar_x + RADAR_PX; ++x) {
            const cell_pos c{radar_cell(x - radar_x, larger), radar_cell(y - radar_y, larger)};
            putpixel(buffer, x, y, cell_in_level(lv, c) ? radar_tile(lv, c) : 0);
        }
    rectfill(buffer, radar_x, radar_y - RADAR_TITLE_H, radar_x + RADAR_TITLE_W - 1, radar_y - 1, LIGHT_TEXT);
    rect(buffer, radar_x + radar_pixel(origin_x, larger), radar_y + radar_pixel(origin_y, larger),
         radar_x + radar_pixel(origin_x + view_cols() - 1, larger),
         radar_y + radar_pixel(origin_y + view_rows() - 1, larger), VIEW_RECT_COLOUR);
}

void draw_preview_reference(int x, int y)
{
    if (brush_erases) {
        rectfill(buffer, x, y, x + TILE_IMAGE_PX - 1, y + TILE_IMAGE_PX - 1, 0);
        textout_centre(buffer, font, "empty", x + TILE_IMAGE_PX / 2, y + 16, LIGHT_TEXT);
        return;
    }
    if (!brush_flips) {
        blit(tile_image(current_tile), buffer, 0, 0, x, y, TILE_IMAGE_PX, TILE_IMAGE_PX);
        return;
    }
    BITMAP *picture = flipped_copy(tile_image(current_tile), brush_flips);
    blit(picture, buffer, 0, 0, x, y, TILE_IMAGE_PX, TILE_IMAGE_PX);
    destroy_bitmap(picture);
}

void draw_panel_reference()
{
    const level &lv = current_level();
    blit(static_cast<BITMAP *>(editor_data[PANEL_ART].dat), buffer, 0, 0, panel_x, panel_y, PANEL_W, PANEL_H);
    draw_preview_reference(panel_x + PREVIEW_X, panel_y + PREVIEW_Y);
    textprintf(buffer, font, panel_x + PANEL_NUMBER_X, panel_y + PANEL_NUMBER_Y, LIGHT_TEXT, "T%i", current_tile);
    for (int i = 0; i < LABEL_ROWS; ++i)
        textout(buffer, font, PANEL_LABELS[i], panel_x + LABEL_X, panel_y + LABEL_Y[i], BLACK);
    const bool hidden = lv.layers[current_layer].hidden;
    if (lv.layers.size() > 1 || hidden)
        textprintf(buffer, font, panel_x + 30, panel_y + 74, LIGHT_TEXT, "L%i/%i%s", current_layer + 1,
                   int(lv.layers.size()), hidden ? " hid" : "");
}

}  // namespace

void draw_frame_reference()
{
    clear(buffer);
    textprintf(buffer, font, TILE_NUMBER_X, TILE_NUMBER_Y, LIGHT_TEXT, "T%i", current_tile);
    draw_view_reference(view_x, view_y);
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    if (sel_x1 != NO_SELECTION)
        draw_selection_reference();
    if (grid_flag == GRID_SHOWN)
        draw_grid_reference();
    drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
    draw_radar_reference(view_x, view_y);
    draw_panel_reference();
}
