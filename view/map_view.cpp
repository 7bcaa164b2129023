#include "view/map_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/help_screen.h"
#include "view/level_chooser.h"
#include "view/level_form.h"
#include "view/object_outlines.h"
#include "view/overlay_lines.h"
#include "view/radar_panel.h"
#include "view/readout.h"
#include "view/tile_image.h"
#include "view/terrain_palette.h"
#include "view/tile_palette.h"

static bool view_in_map(const frame_view &v)
{
    return v.view_x >= 0 && v.view_x + zoom_view_cols(v.zoom_mode) <= v.lv->width && v.view_y >= 0 &&
           v.view_y + zoom_view_rows(v.zoom_mode) <= v.lv->height;
}

// Everything the tiles leave uncovered: the strips right of and below them,
// or the whole buffer when some view cells lie off the map.
void clear_frame_background(const frame_view &v)
{
    if (!view_in_map(v)) {
        clear(buffer);
        return;
    }
    const int tiled_w = zoom_view_cols(v.zoom_mode) * zoom_cell_px(v.zoom_mode);
    const int tiled_h = zoom_view_rows(v.zoom_mode) * zoom_cell_px(v.zoom_mode);
    for (int y = 0; y < SCREEN_H_PX; ++y) {
        const int from = y < tiled_h ? tiled_w : 0;
        std::memset(buffer_row(y) + from, 0, (SCREEN_W_PX - from) * sizeof(uint16_t));
    }
}

// The selection and the grid XOR the buffer's rows themselves, so the
// library's drawing mode stays SOLID throughout. The open palette covers it all.
void draw_frame(const frame_view &v)
{
    if (v.help.shown) {
        draw_help(v);
        return;
    }
    if (v.chooser.shown) {
        draw_level_chooser(v);
        return;
    }
    if (v.palette.shown) {
        if (v.palette.terrains)
            draw_terrain_palette(v);
        else
            draw_tile_palette(v);
        return;
    }
    textprintf(buffer, font, TILE_NUMBER_X, TILE_NUMBER_Y, LIGHT_TEXT, "T%i", v.current_tile);
    draw_view(v);
    if (v.objects_shown)
        draw_objects(v);
    if (v.sel_x1 != NO_SELECTION)
        draw_selection(v);
    if (v.grid_flag == GRID_SHOWN)
        draw_grid(v);
    draw_radar(v);
    draw_panel(v);
    draw_readout_message(v.readout);
    draw_overlay_lines(v);
    if (v.form.shown)
        draw_level_form(v);
}

// The rectangle includes its far corner, so it also covers the grid line
// right of and below the selected cells.
void draw_selection(const frame_view &v)
{
    const int s = zoom_cell_px(v.zoom_mode);
    const int x1 = v.sel_x1, y1 = v.sel_y1, x2 = v.sel_x2, y2 = v.sel_y2;
    xor_rect(x1 * s, y1 * s, x2 * s + s, y2 * s + s, LIGHT_TEXT);
}

// The horizontal lines span x 0 to 639 and the vertical ones y 0 to 440,
// all clipped as the library clips its lines. XOR does not depend on the
// order, so one pass down the rows draws both sets of lines.
void draw_grid(const frame_view &v)
{
    const int s = zoom_cell_px(v.zoom_mode);
    const pixel_span rows = clip_rows(0, GRID_LAST_Y);
    const pixel_span across = clip_columns(0, SCREEN_W_PX - 1);
    const pixel_span down = clip_columns(0, GRID_LAST_X);
    const int first_down = (down.first + s - 1) / s * s;  // first line column inside the clip
    int next_across = (rows.first + s - 1) / s * s;       // next line row
    for (int y = rows.first; y <= rows.last; ++y) {
        uint16_t *row = buffer_row(y);
        if (y == next_across) {
            xor_span(row, across, GRID_COLOUR);
            next_across += s;
        }
        for (int x = first_down; x <= down.last; x += s)
            row[x] ^= GRID_COLOUR;
    }
}
