#include "tests/frame_reference.h"

#include <allegro.h>

#include "view/view_state.h"
#include "view/frame_state.h"
#include "view/map_view.h"
#include "view/radar_panel.h"
#include "view/tile_image.h"
#include "tests/level_access.h"

namespace {

// Off-map cells are skipped, as the editor does for an origin out of bounds.
void draw_view_reference(int origin_x, int origin_y)
{
    const int s = cell_px();
    for (int row = 0; row < view_rows(); ++row)
        for (int col = 0; col < view_cols(); ++col) {
            const cell_pos cell{origin_x + col, origin_y + row};
            if (!cell_in_map(cell))
                continue;
            BITMAP *image = tile_image(map_tile(cell.x, cell.y));
            if (zoom_mode == ZOOM_NEAR)
                blit(image, buffer, 0, 0, col * s, row * s, TILE_IMAGE_PX, TILE_IMAGE_PX);
            else
                stretch_blit(image, buffer, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, col * s, row * s, s, s);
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

void draw_radar_reference(int origin_x, int origin_y)
{
    for (int y = radar_y; y < radar_y + RADAR_PX; ++y)
        for (int x = radar_x; x < radar_x + RADAR_PX; ++x)
            putpixel(buffer, x, y, map_tile(x - radar_x, y - radar_y));
    rectfill(buffer, radar_x, radar_y - RADAR_TITLE_H, radar_x + RADAR_TITLE_W - 1, radar_y - 1, LIGHT_TEXT);
    rect(buffer, radar_x + origin_x, radar_y + origin_y,
         radar_x + origin_x + (view_cols() - 1), radar_y + origin_y + (view_rows() - 1), VIEW_RECT_COLOUR);
}

void draw_panel_reference()
{
    blit(static_cast<BITMAP *>(editor_data[PANEL_ART].dat), buffer, 0, 0, panel_x, panel_y, PANEL_W, PANEL_H);
    blit(tile_image(current_tile), buffer, 0, 0, panel_x + PREVIEW_X, panel_y + PREVIEW_Y, TILE_IMAGE_PX, TILE_IMAGE_PX);
    textprintf(buffer, font, panel_x + PANEL_NUMBER_X, panel_y + PANEL_NUMBER_Y, LIGHT_TEXT, "T%i", current_tile);
    for (int i = 0; i < LABEL_ROWS; ++i)
        textout(buffer, font, PANEL_LABELS[i], panel_x + LABEL_X, panel_y + LABEL_Y[i], BLACK);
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
