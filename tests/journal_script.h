// The scripted session of the journal's kill loop: the same seed gives the
// same steps, so the test can rebuild every map the killed writer showed.
#pragma once
#include <random>

#include "map/edit_history.h"
#include "map/editor_state.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "tests/level_access.h"

// One user action and its step: mostly one-cell paints, some fills, undo and redo.
inline void scripted_step(std::mt19937 &rng)
{
    const int pick = int(rng() % 20);
    if (pick < 12) {
        paint_at({int(rng() % MAP_SIZE), int(rng() % MAP_SIZE)}, int(rng() % 60));
        record_step();
    } else if (pick < 14) {
        fill_map(int(rng() % 60));
        record_step();
    } else if (pick < 17) {
        undo_step();
    } else {
        redo_step();
    }
}
