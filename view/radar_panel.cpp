#include "view/radar_panel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/tile_colours.h"
#include "view/tile_image.h"
#include "view/tile_terrains.h"

const char *const PANEL_LABELS[LABEL_ROWS] = {"radar  grid", "load   save", "pick   CLS"};
constexpr int PANEL_NAME_CHARS = (LABEL_X - PANEL_NUMBER_X) / FONT_PX - 1;  // of a terrain's name where the tile's number goes

namespace {

// The cells the radar's side stands for: the level's larger side, or
// RADAR_PX for a level that fits one pixel a cell.
int radar_span(const level &lv) { return std::max({lv.width, lv.height, RADAR_PX}); }

// Rounded down also below 0, where an origin out of bounds puts a corner.
int floor_div(long long a, long long b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// Radar pixel p shows cell p * span / RADAR_PX; cell c lies under pixel c * RADAR_PX / span.
int radar_cell(int p, int span) { return floor_div((long long)p * span, RADAR_PX); }
int radar_pixel(int c, int span) { return floor_div((long long)c * RADAR_PX, span); }

// Radar pixels 0..n - 1 of a side show cells of the level; the rest lie past it.
int pixels_in_level(int cells, int span)
{
    int n = 0;
    while (n < RADAR_PX && radar_cell(n, span) < cells)
        ++n;
    return n;
}

// The radar's picture, made column by column as the level keeps its
// cells, so each column's cells are read in order, and kept row by row as
// the frame takes it: each pixel shows the tile of its cell's topmost
// visible layer that is not empty there, the visible layers laid on bottom
// first, as the tile's number or (with M) its average colour; a cell
// empty on every visible layer is 0, and pixels past the level are black.
struct radar_picture {
    uint16_t px[RADAR_PX][RADAR_PX];  // [row][column]
};

void make_radar_picture(const level &lv, bool colours, radar_picture &picture)
{
    const int span = radar_span(lv);
    const int columns = pixels_in_level(lv.width, span), rows = pixels_in_level(lv.height, span);
    uint32_t row_cell[RADAR_PX];  // the cell row each radar row shows
    for (int p = 0; p < rows; ++p)
        row_cell[p] = uint32_t(radar_cell(p, span));
    for (int q = 0; q < RADAR_PX; ++q)
        std::fill(picture.px[q], picture.px[q] + RADAR_PX, uint16_t(BLACK));
    for (const tile_layer &layer : lv.layers) {
        if (layer.hidden)
            continue;
        for (int p = 0; p < columns; ++p) {
            const cell_t *column = layer.cells.data() + cell_index(lv, radar_cell(p, span), 0);
            for (int q = 0; q < rows; ++q) {
                const cell_t cell = column[row_cell[q]];
                if (!cell_empty(cell))
                    picture.px[q][p] = colours ? tile_colour(tile_of(cell)) : uint16_t(tile_of(cell));
            }
        }
    }
}

void draw_radar_image(const frame_view &v)
{
    const int radar_x = v.radar_x, radar_y = v.radar_y;
    const pixel_span xs = clip_columns(radar_x, radar_x + RADAR_PX - 1);
    const pixel_span ys = clip_rows(radar_y, radar_y + RADAR_PX - 1);
    if (xs.empty() || ys.empty())
        return;
    // Made again only when the level or its look changes: a level's
    // revision is new with every change, and never another level's.
    struct picture_key {
        uint64_t revision;     // of the level it shows; 0 before the first
        int32_t colours;       // M's switch
        uint32_t tile_images;  // the colours' tile set
        bool operator==(const picture_key &o) const
        {
            return revision == o.revision && colours == o.colours && tile_images == o.tile_images;
        }
    };
    static radar_picture picture;   // 20 KB
    static picture_key shown{};
    const picture_key now{v.revision, v.radar_colours, v.tile_images};
    if (!(shown == now) || shown.revision == 0) {
        make_radar_picture(*v.lv, v.radar_colours != 0, picture);
        shown = now;
    }
    for (int y = ys.first; y <= ys.last; ++y)
        std::memcpy(buffer_row(y) + xs.first, &picture.px[y - radar_y][xs.first - radar_x],
                    (xs.last - xs.first + 1) * sizeof(uint16_t));
}

// A die in the preview's top-right corner: the brush is a random set.
void draw_die(int x, int y)
{
    const int left = x + TILE_IMAGE_PX - DIE_PX, right = x + TILE_IMAGE_PX - 1;
    rectfill(buffer, left, y, right, y + DIE_PX - 1, LIGHT_TEXT);
    const int near = DIE_PIP_INSET_PX, far = DIE_PX - DIE_PIP_INSET_PX - DIE_PIP_PX, mid = (DIE_PX - DIE_PIP_PX) / 2;
    const int pips[][2] = {{near, near}, {far, near}, {mid, mid}, {near, far}, {far, far}};
    for (const auto &p : pips)
        rectfill(buffer, left + p[0], y + p[1], left + p[0] + DIE_PIP_PX - 1, y + p[1] + DIE_PIP_PX - 1, BLACK);
}

// The tile in hand as it paints: flipped as it will lie, or, for the
// eraser, an empty cell named so; a random set's last tile gathered, with a die.
void draw_preview(const frame_view &v, int x, int y)
{
    if (v.brush_erases) {
        rectfill(buffer, x, y, x + TILE_IMAGE_PX - 1, y + TILE_IMAGE_PX - 1, BLACK);
        textout_centre(buffer, font, ERASER_PREVIEW_TEXT, x + TILE_IMAGE_PX / 2, y + (TILE_IMAGE_PX - FONT_PX) / 2,
                       LIGHT_TEXT);
        return;
    }
    BITMAP *image = tile_image(v.current_tile);
    if (v.brush_flips)
        image = flipped_tile_image(v.current_tile, v.brush_flips);
    blit(image, buffer, 0, 0, x, y, TILE_IMAGE_PX, TILE_IMAGE_PX);
    if (v.random)
        draw_die(x, y);
}

// A stamp's first tile and its size, "T22 3x3", cut where the buttons begin.
std::string stamp_label(const frame_view &v)
{
    const std::string label = "T" + std::to_string(v.current_tile) + " " + std::to_string(v.stamp_width) + "x" +
                              std::to_string(v.stamp_height);
    return label.substr(0, PANEL_NAME_CHARS);
}

// Only a level of layers, or one whose only layer is hidden, names its layer.
void draw_layer_label(const frame_view &v, int x, int y)
{
    const level &lv = *v.lv;
    const int layer = std::clamp(int(v.current_layer), 0, int(lv.layers.size()) - 1);
    const bool hidden = lv.layers[layer].hidden;
    if (lv.layers.size() > 1 || hidden)
        textprintf(buffer, font, x, y, LIGHT_TEXT, "L%i/%i%s", layer + 1, int(lv.layers.size()),
                   hidden ? LAYER_HIDDEN_MARK : "");
}

}  // namespace

// One pixel a cell up to RADAR_PX cells a side, the level's larger side scaled down evenly beyond.
cell_pos radar_cell_at(const level &lv, int dx, int dy)
{
    const int span = radar_span(lv);
    const int x = radar_cell(std::clamp(dx, 0, RADAR_PX - 1), span);
    const int y = radar_cell(std::clamp(dy, 0, RADAR_PX - 1), span);
    return {std::min(x, lv.width - 1), std::min(y, lv.height - 1)};
}

void draw_radar(const frame_view &v)
{
    draw_radar_image(v);
    const int x = v.radar_x, y = v.radar_y;
    const int span = radar_span(*v.lv);
    rectfill(buffer, x, y - RADAR_TITLE_H, x + RADAR_TITLE_W - 1, y - 1, LIGHT_TEXT);
    rect(buffer, x + radar_pixel(v.view_x, span), y + radar_pixel(v.view_y, span),
         x + radar_pixel(v.view_x + zoom_view_cols(v.zoom_mode) - 1, span),
         y + radar_pixel(v.view_y + zoom_view_rows(v.zoom_mode) - 1, span), VIEW_RECT_COLOUR);
}

void draw_panel(const frame_view &v)
{
    const int panel_x = v.panel_x, panel_y = v.panel_y;
    blit(static_cast<BITMAP *>(editor_data[PANEL_ART].dat), buffer, 0, 0, panel_x, panel_y, PANEL_W, PANEL_H);
    draw_preview(v, panel_x + PREVIEW_X, panel_y + PREVIEW_Y);
    // A terrain in hand is named instead of the number of the whole tile the fills lay.
    if (const listed_terrain *t = terrain_listed(v.brush_terrain))
        textout(buffer, font, name_on_one_line(t->name, PANEL_NAME_CHARS).c_str(), panel_x + PANEL_NUMBER_X,
                panel_y + PANEL_NUMBER_Y, LIGHT_TEXT);
    else if (v.stamp_brush)
        textout(buffer, font, stamp_label(v).c_str(), panel_x + PANEL_NUMBER_X, panel_y + PANEL_NUMBER_Y, LIGHT_TEXT);
    else
        textprintf(buffer, font, panel_x + PANEL_NUMBER_X, panel_y + PANEL_NUMBER_Y, LIGHT_TEXT, "T%i", v.current_tile);
    for (int i = 0; i < LABEL_ROWS; ++i)
        textout(buffer, font, PANEL_LABELS[i], panel_x + LABEL_X, panel_y + LABEL_Y[i], BLACK);
    draw_layer_label(v, panel_x + PANEL_LAYER_X, panel_y + PANEL_LAYER_Y);
}
