#include "view/radar_panel.h"

#include <algorithm>

#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/tile_colours.h"
#include "view/tile_image.h"
#include "view/tile_terrains.h"

const char *const PANEL_LABELS[LABEL_ROWS] = {"radar  grid", "load   save", "pick   CLS"};
constexpr int PANEL_NAME_CHARS = (LABEL_X - PANEL_NUMBER_X) / FONT_PX - 1;  // of a terrain's name where the tile's number goes

// Each pixel's value is the cell's tile number as it stands, or with M its
// tile's average colour; a screen row of the radar is a map row, so the
// cells are read a column apart. Pixels past the level are black.
static void draw_radar_image(const frame_view &v)
{
    const level &lv = *v.lv;
    const int radar_x = v.radar_x, radar_y = v.radar_y;
    const std::vector<cell_t> &cells = lv.layers[0].cells;
    const long long span = std::max({lv.width, lv.height, RADAR_PX});
    const pixel_span xs = clip_columns(radar_x, radar_x + RADAR_PX - 1);
    const pixel_span ys = clip_rows(radar_y, radar_y + RADAR_PX - 1);
    for (int y = ys.first; y <= ys.last; ++y) {
        uint16_t *row = buffer_row(y);
        const int cell_y = int((y - radar_y) * span / RADAR_PX);
        for (int x = xs.first; x <= xs.last; ++x) {
            const int cell_x = int((x - radar_x) * span / RADAR_PX);
            if (cell_x >= lv.width || cell_y >= lv.height) {
                row[x] = uint16_t(BLACK);
                continue;
            }
            const int tile = tile_of(cells[cell_index(lv, cell_x, cell_y)]);
            row[x] = v.radar_colours ? tile_colour(tile) : uint16_t(tile);
        }
    }
}

// One pixel a cell up to RADAR_PX cells a side, the level's larger side scaled down evenly beyond.
cell_pos radar_cell_at(const level &lv, int dx, int dy)
{
    const long long span = std::max({lv.width, lv.height, RADAR_PX});
    const int x = int(std::clamp(dx, 0, RADAR_PX - 1) * span / RADAR_PX);
    const int y = int(std::clamp(dy, 0, RADAR_PX - 1) * span / RADAR_PX);
    return {std::min(x, lv.width - 1), std::min(y, lv.height - 1)};
}

void draw_radar(const frame_view &v)
{
    draw_radar_image(v);
    const int x = v.radar_x, y = v.radar_y;
    rectfill(buffer, x, y - RADAR_TITLE_H, x + RADAR_TITLE_W - 1, y - 1, LIGHT_TEXT);
    rect(buffer, x + v.view_x, y + v.view_y, x + v.view_x + (zoom_view_cols(v.zoom_mode) - 1),
         y + v.view_y + (zoom_view_rows(v.zoom_mode) - 1), VIEW_RECT_COLOUR);
}

void draw_panel(const frame_view &v)
{
    const int panel_x = v.panel_x, panel_y = v.panel_y;
    blit(static_cast<BITMAP *>(editor_data[PANEL_ART].dat), buffer, 0, 0, panel_x, panel_y, PANEL_W, PANEL_H);
    blit(tile_image(v.current_tile), buffer, 0, 0, panel_x + PREVIEW_X, panel_y + PREVIEW_Y, TILE_IMAGE_PX,
         TILE_IMAGE_PX);
    // A terrain in hand is named instead of the number of the whole tile the fills lay.
    if (const listed_terrain *t = terrain_listed(v.brush_terrain))
        textout(buffer, font, name_on_one_line(t->name, PANEL_NAME_CHARS).c_str(), panel_x + PANEL_NUMBER_X,
                panel_y + PANEL_NUMBER_Y, LIGHT_TEXT);
    else
        textprintf(buffer, font, panel_x + PANEL_NUMBER_X, panel_y + PANEL_NUMBER_Y, LIGHT_TEXT, "T%i", v.current_tile);
    for (int i = 0; i < LABEL_ROWS; ++i)
        textout(buffer, font, PANEL_LABELS[i], panel_x + LABEL_X, panel_y + LABEL_Y[i], BLACK);
}
