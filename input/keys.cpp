#include "input/keys.h"

#include <allegro.h>

#include "input/commands.h"
#include "input/edit_steps.h"
#include "input/pointer_edit.h"
#include "input/tile_steps.h"
#include "input/view_steps.h"
#include "map/open_level.h"
#include "map/map_grid.h"
#include "view/view_state.h"

constexpr int TILE_STEP_PAUSE_MS = 30;  // keeps a held tile key from racing through the tiles

static int pass_last_x = 0;  // the largest view origin of the zoom the key pass began in, map cells
static int pass_last_y = 0;

static command_run held_keys;     // this pass's run over the keys that act while held
static command_run pressed_keys;  // and over those that act once per press

// One cell, unless the view stands at the bound of the zoom the pass began in.
static bool scroll_in_pass_bounds(int dx, int dy)
{
    const bool at_bound = (dx < 0 && view_x <= 0) || (dx > 0 && view_x >= pass_last_x) ||
                          (dy < 0 && view_y <= 0) || (dy > 0 && view_y >= pass_last_y);
    if (at_bound)
        return false;
    scroll_view(dx, dy);
    return true;
}

bool zoom_near()
{
    set_zoom(ZOOM_NEAR, ORIGIN_STAYS);
    return true;
}

bool zoom_far()
{
    set_zoom(ZOOM_FAR, ORIGIN_STAYS);
    return true;
}

bool scroll_up() { return scroll_in_pass_bounds(0, -1); }
bool scroll_down() { return scroll_in_pass_bounds(0, 1); }
bool scroll_left() { return scroll_in_pass_bounds(-1, 0); }
bool scroll_right() { return scroll_in_pass_bounds(1, 0); }

static bool tile_key_step(int direction)
{
    if (!step_tile(direction, tile_reach::tile_keys))
        return false;
    rest(TILE_STEP_PAUSE_MS);
    return true;
}

bool tile_key_up() { return tile_key_step(1); }
bool tile_key_down() { return tile_key_step(-1); }

bool fill_key()
{
    fill_map(current_level(), current_layer, brush_cell());
    note_filling();
    return true;
}

bool copy_key()
{
    copy_block();
    return true;
}

bool paste_key()
{
    paste_block();
    return true;
}

bool clipboard_full() { return clip_dx != CLIP_EMPTY; }

bool objects_key()
{
    objects_shown = !objects_shown;
    return true;
}

static void run_pressed_keys() { run_commands(pressed_keys, run_pressed_keys); }

static void run_held_keys()
{
    if (!run_commands(held_keys, run_held_keys))
        return;
    keep_view_in_map();
    pressed_keys = start_commands(command_place::map, command_pace::once_per_press);
    run_pressed_keys();
}

void handle_keys()
{
    // The bounds of the zoom on entry hold for the whole pass, also after a zoom key.
    pass_last_x = max_view_x();
    pass_last_y = max_view_y();
    held_keys = start_commands(command_place::map, command_pace::while_held);
    run_held_keys();
}
