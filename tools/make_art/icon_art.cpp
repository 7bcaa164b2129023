#include "tools/make_art/icon_art.h"

#include "tools/make_art/art_paint.h"
#include "tools/make_art/tile_art.h"

constexpr int ICON_CELLS = 3;  // cells across and down
constexpr int ICON_LINE = 1;   // grid line width
constexpr int ICON_CELL_PX = (ICON_PX - ICON_LINE) / ICON_CELLS - ICON_LINE;
constexpr int ICON_EDGE = (ICON_PX - ICON_CELLS * (ICON_CELL_PX + ICON_LINE) - ICON_LINE) / 2;

// Default tiles by number, row by row: a path over grass past water to a chest.
constexpr int ICON_TILES[ICON_CELLS][ICON_CELLS] = {
    {2, 23, 28},  // grass, path across, tree
    {5, 38, 2},   // water, bridge across, grass
    {6, 4, 47},   // deep water, sand, chest
};
constexpr int LIT_ROW = 2, LIT_COLUMN = 2;  // the chest, selected

static int cell_left(int column) { return ICON_EDGE + ICON_LINE + column * (ICON_CELL_PX + ICON_LINE); }

void draw_icon(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(0, 0, 0));
    BITMAP *tile = create_bitmap_ex(COLOUR_DEPTH, TILE_IMAGE_PX, TILE_IMAGE_PX);
    for (int row = 0; row < ICON_CELLS; ++row)
        for (int column = 0; column < ICON_CELLS; ++column) {
            draw_default_tile(tile, ICON_TILES[row][column]);
            stretch_blit(tile, bmp, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, cell_left(column), cell_left(row),
                         ICON_CELL_PX, ICON_CELL_PX);
        }
    destroy_bitmap(tile);
    const int grid = rgb(200, 210, 230);
    for (int k = 0; k <= ICON_CELLS; ++k) {
        const int at = cell_left(k) - ICON_LINE;
        hline(bmp, ICON_EDGE, at, ICON_PX - 1 - ICON_EDGE, grid);
        vline(bmp, at, ICON_EDGE, ICON_PX - 1 - ICON_EDGE, grid);
    }
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    rectfill(bmp, cell_left(LIT_COLUMN), cell_left(LIT_ROW), cell_left(LIT_COLUMN) + ICON_CELL_PX - 1,
             cell_left(LIT_ROW) + ICON_CELL_PX - 1, LIGHT_TEXT);
    drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
}
