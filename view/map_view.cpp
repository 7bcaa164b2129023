#include "view/map_view.h"

#include "map/editor_state.h"
#include "view/frame_state.h"
#include "view/radar_panel.h"
#include "view/tile_image.h"

static_assert(TILE_IMAGE_PX == NEAR_CELL_PX, "the near zoom shows tile images as they are");

void draw_frame()
{
    textprintf(buffer, font, TILE_NUMBER_X, TILE_NUMBER_Y, LIGHT_TEXT, "T%i", current_tile);
    draw_view(view_x, view_y);
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    if (sel_x1 != NO_SELECTION)
        draw_selection();
    if (grid_flag == GRID_SHOWN)
        draw_grid();
    drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
    draw_radar(view_x, view_y);
    draw_panel();
}

// Cells the map does not have (an origin out of bounds) keep the background.
void draw_view(int origin_x, int origin_y)
{
    const int s = cell_px();
    for (int row = 0; row < view_rows(); ++row) {
        for (int col = 0; col < view_cols(); ++col) {
            const cell_pos cell{origin_x + col, origin_y + row};
            if (!cell_in_map(cell))
                continue;
            BITMAP *image = tile_image(map_cells[cell_index(cell.x, cell.y)]);
            if (zoom_mode == ZOOM_NEAR)
                blit(image, buffer, 0, 0, col * s, row * s, TILE_IMAGE_PX, TILE_IMAGE_PX);
            else
                stretch_blit(image, buffer, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, col * s, row * s, s, s);
        }
    }
}

// The rectangle includes its far corner, so it also covers the grid line
// right of and below the selected cells.
void draw_selection()
{
    const int s = cell_px();
    const int x1 = sel_x1, y1 = sel_y1, x2 = sel_x2, y2 = sel_y2;
    rectfill(buffer, x1 * s, y1 * s, x2 * s + s, y2 * s + s, LIGHT_TEXT);
}

void draw_grid()
{
    const int s = cell_px();
    for (int y = 0; y <= GRID_LAST_Y; y += s)
        hline(buffer, 0, y, SCREEN_W_PX - 1, GRID_COLOUR);
    for (int x = 0; x <= GRID_LAST_X; x += s)
        vline(buffer, x, 0, GRID_LAST_Y, GRID_COLOUR);
}
