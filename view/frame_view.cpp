/*
 * Gathers the editor's separate state variables into one frame_view, with a helper for each part
 * that needs more than a copy. Everything starts zeroed, and a closed form, offer, help, chooser
 * or cell line stays all zero, so leftovers behind it cannot make two equal frames compare as
 * different. The level, the random set and the chooser's list go in by pointer, so a revision, a
 * sum or a version goes beside each to show a change at the same address.
 */
#include "view/frame_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "map/editor_state.h"
#include "map/open_level.h"
#include "view/overlay_state.h"
#include "view/radar_panel.h"
#include "view/readout.h"
#include "view/tile_image.h"
#include "view/tile_palette.h"
#include "view/view_state.h"

namespace {

bool inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

// Over the view's cells and clear of the panel and the radar (its title bar too).
bool pointer_over_map(int x, int y)
{
    const int s = cell_px();
    // The bounds are inclusive, hence each - 1: 16 columns of 40 pixels cover x 0 to 639.
    return inside(x, y, 0, 0, view_cols() * s - 1, view_rows() * s - 1) &&
           !inside(x, y, panel_x, panel_y, panel_x + PANEL_W - 1, panel_y + PANEL_H - 1) &&
           !inside(x, y, radar_x, radar_y - RADAR_TITLE_H, radar_x + RADAR_TITLE_W - 1, radar_y + RADAR_PX - 1);
}

cell_line_view cell_line_now()
{
    cell_line_view c{};
    if (!cell_line_shown)
        return c;
    c.shown = 1;
    c.layer = current_layer;
    c.over_map = pointer_over_map(pointer_frame_x, pointer_frame_y);
    // Clear of the map the cell stays zero, so moving the pointer across a window does not change
    // the view.
    if (c.over_map)
        c.at = cell_at(pointer_frame_x, pointer_frame_y);
    return c;
}

template <size_t N>
void copy_text(char (&to)[N], const std::string &from)
{
    // Writes no end mark: the last byte and the unused tail must already be zero, as they are in
    // the zeroed views.
    std::memcpy(to, from.data(), std::min(from.size(), N - 1));
}

form_view form_now()
{
    form_view f{};
    if (!form_shown)
        return f;
    f.shown = 1;
    f.object = form_object;
    f.field = form_field;
    copy_text(f.name, form_text[0]);
    // Both forms keep their second field in form_text[1], a type or a width; the texts of the
    // other form stay empty.
    if (form_object) {
        copy_text(f.type, form_text[1]);
    } else {
        copy_text(f.width, form_text[1]);
        copy_text(f.height, form_text[2]);
    }
    copy_text(f.saved_as, form_saved_as);
    copy_text(f.refusal, form_refusal);
    return f;
}

// Each tile in its place, so that a change of the set or its order is a change of the number.
uint64_t random_tiles_sum(const random_set &set)
{
    uint64_t sum = set.tiles.size();
    // Multiplying before adding makes the order count: with P the multiplier, tiles 1, 2 give (2P
    // + 2)P + 3 and tiles 2, 1 give (2P + 3)P + 2, wrapping at 64 bits.
    for (int tile : set.tiles)
        sum = sum * 0x100000001b3ull + uint64_t(tile) + 1;
    return sum;
}

offer_view offer_now()
{
    offer_view o{};
    if (!offer_shown)
        return o;
    o.shown = 1;
    copy_text(o.line, offer_line);
    return o;
}

}  // namespace

frame_view frame_view_now()
{
    frame_view v{};
    const level &lv = current_level();
    v.lv = &lv;
    v.revision = lv.revision;
    v.view_x = view_x;
    v.view_y = view_y;
    v.zoom_mode = zoom_mode;
    v.grid_flag = grid_flag;
    v.sel_x1 = sel_x1;
    v.sel_y1 = sel_y1;
    v.sel_x2 = sel_x2;
    v.sel_y2 = sel_y2;
    v.panel_x = panel_x;
    v.panel_y = panel_y;
    v.radar_x = radar_x;
    v.radar_y = radar_y;
    if (random_brush()) {
        v.random = &brush_random;
        v.random_tiles = random_tiles_sum(brush_random);
    }
    v.current_tile = current_tile;
    v.brush_terrain = brush_terrain;
    v.tile_images = tile_images_version();
    v.brush_flips = brush_flips;
    if (stamp_brush()) {
        // The stamp's first tile is previewed with its own flips, which X and Y move with the stamp.
        v.stamp_brush = 1;
        v.stamp_width = brush_stamp.width;
        v.stamp_height = brush_stamp.height;
        // Replaces the flips set above, so it has to come after them.
        v.brush_flips = stamp_first_tile(brush_stamp) & CELL_FLIPS;
    }
    v.brush_erases = brush_erases;
    v.current_layer = current_layer;
    v.objects_shown = objects_shown;
    if (object_drag.shown)
        v.object_drag = object_drag;
    // Filled by position: the order must follow palette_view's fields, as two swapped int32_t
    // values would still compile.
    v.palette = {palette_shown, palette_dragging, palette_drag_from.column, palette_drag_from.row,
                 palette_drag_to.column, palette_drag_to.row, palette_page, palette_hover, palette_left, loaded_palette_layout().columns,
                 int16_t(palette_terrains), int16_t(terrain_page)};
    v.readout = readout_now();
    v.notice = notice_now();
    v.radar_colours = radar_tile_colours;
    v.cell_line = cell_line_now();
    if (help_shown)
        v.help = {&help_content, 1, help_page};
    if (chooser_shown)
        v.chooser = {&chooser_levels, chooser_version, 1, chooser_selected, chooser_first};
    v.form = form_now();
    v.offer = offer_now();
    return v;
}
