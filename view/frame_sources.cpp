#include "view/frame_sources.h"

#include <cstring>

#include "map/editor_state.h"
#include "map/open_level.h"
#include "view/readout.h"
#include "view/tile_image.h"
#include "view/tile_palette.h"
#include "view/view_state.h"

static unsigned drawings_over = 0;        // drawings into the frame beyond draw_frame, counting up
static bool looked = false;               // last_values hold a look

constexpr int SOURCE_VALUES = 21;  // every source, the level by its place and revision

struct source_values {
    long v[SOURCE_VALUES];  // each widened to a number
};
static source_values last_values;         // at the last look

static source_values values_now()
{
    return {{view_x, view_y, zoom_mode, grid_flag, sel_x1, sel_y1, sel_x2, sel_y2, panel_x, panel_y, radar_x, radar_y,
             current_tile, long(tile_images_version()), palette_shown, palette_page, palette_hover,
             readout_message_showing(), long(drawings_over), long(reinterpret_cast<intptr_t>(&current_level())),
             long(current_level().revision)}};
}

bool frame_sources_unchanged()
{
    const source_values now = values_now();
    const bool values_same = looked && std::memcmp(&now, &last_values, sizeof now) == 0;
    last_values = now;
    looked = true;
    return values_same;
}

void note_frame_drawn_over() { ++drawings_over; }
