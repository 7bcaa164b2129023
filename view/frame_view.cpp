#include "view/frame_view.h"

#include "map/editor_state.h"
#include "map/open_level.h"
#include "view/readout.h"
#include "view/tile_image.h"
#include "view/tile_palette.h"
#include "view/view_state.h"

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
    v.current_tile = current_tile;
    v.brush_terrain = brush_terrain;
    v.tile_images = tile_images_version();
    v.brush_flips = brush_flips;
    v.brush_erases = brush_erases;
    v.current_layer = current_layer;
    v.objects_shown = objects_shown;
    v.palette = {palette_shown, palette_page, palette_hover, palette_left, loaded_palette_layout().columns,
                 int16_t(palette_terrains), int16_t(terrain_page)};
    v.readout = readout_now();
    v.notice = notice_now();
    return v;
}
