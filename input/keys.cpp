#include "input/keys.h"

#include <algorithm>
#include <allegro.h>

#include "input/edit_keys.h"
#include "input/edit_steps.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/palette_input.h"
#include "input/pointer_edit.h"
#include "map/open_level.h"
#include "map/map_grid.h"
#include "view/view_state.h"

constexpr int TILE_STEP_PAUSE_MS = 30;  // keeps a held tile key from racing through the tiles

// A change to the far zoom can leave the origin past what that zoom may
// show; pull it back so the view never reaches beyond the map.
static void keep_view_in_map()
{
    view_x = std::clamp(view_x, 0, max_view_x());
    view_y = std::clamp(view_y, 0, max_view_y());
}

// The commands after the paste, which wait while the paste key is held.
static void finish_keys()
{
    keep_view_in_map();
    handle_edit_keys();
    handle_palette_keys();
}

void handle_keys()
{
    // The bounds of the zoom on entry hold for the whole pass, also after a zoom key.
    const int last_x = max_view_x();
    const int last_y = max_view_y();

    if (key[KEY_0])
        zoom_mode = ZOOM_NEAR;
    if (key[KEY_1])
        zoom_mode = ZOOM_FAR;
    if (key[KEY_UP] && view_y > 0)
        scroll_view(0, -1);
    if (key[KEY_DOWN] && view_y < last_y)
        scroll_view(0, 1);
    if (key[KEY_LEFT] && view_x > 0)
        scroll_view(-1, 0);
    if (key[KEY_RIGHT] && view_x < last_x)
        scroll_view(1, 0);
    // A Ctrl chord is never also a letter command; Ctrl+C and Ctrl+V copy
    // and paste as the letters alone do.
    if (key[KEY_A] && !ctrl_held() && current_tile < MAX_TILE_STEP) {
        ++current_tile;
        rest(TILE_STEP_PAUSE_MS);
    }
    if (key[KEY_Z] && !ctrl_held() && current_tile > 0) {
        --current_tile;
        rest(TILE_STEP_PAUSE_MS);
    }
    if (key[KEY_F] && !ctrl_held()) {
        fill_map(current_level(), current_layer, current_tile);
        note_filling();
    }
    if (key[KEY_C])
        copy_block();
    if (key[KEY_V] && clip_dx != CLIP_EMPTY)
        paste_block();
    if (mode_holds())
        resume_after_mode(finish_keys);
    else
        finish_keys();
}
