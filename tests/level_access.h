// The tests' way to the open level as the plain 100 x 100 map a run starts
// with: its first layer's tiles by the map file's index, read as they stand
// and written as edits write them, so the history sees every change; and
// the editing steps called on the open level and its current layer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "map/bucket_fill.h"
#include "map/edit_history.h"
#include "map/editor_state.h"
#include "map/kept_work.h"
#include "map/map_edit.h"
#include "map/map_file.h"
#include "map/map_grid.h"
#include "map/open_level.h"
#include "map/recovery_copy.h"

constexpr int MAP_SIZE = PLAIN_LEVEL_SIDE;      // cells a side of the plain level
constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;  // its cells
inline int cell_index(int x, int y) { return x * MAP_SIZE + y; }
inline bool cell_in_map(cell_pos c) { return cell_in_level(current_level(), c); }

inline uint16_t map_tile_at(int i) { return uint16_t(tile_of(current_level().layers[0].cells[i])); }
inline uint16_t map_tile(int x, int y) { return map_tile_at(cell_index(x, y)); }
inline void put_tile_at(int i, int value) { set_level_cell(current_level(), 0, uint32_t(i), tile_cell(value)); }
inline void put_tile(int x, int y, int value) { put_tile_at(cell_index(x, y), value); }
inline std::vector<uint16_t> tiles()
{
    std::vector<uint16_t> out(current_level().layers[0].cells.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = map_tile_at(int(i));
    return out;
}
inline void put_tiles(const std::vector<uint16_t> &values)
{
    for (size_t i = 0; i < values.size(); ++i)
        put_tile_at(int(i), values[i]);
}
inline void put_all(int value) { put_tiles(std::vector<uint16_t>(MAP_CELLS, uint16_t(value))); }
inline long count_tiles(int value)
{
    const std::vector<uint16_t> t = tiles();
    return long(std::count(t.begin(), t.end(), uint16_t(value)));
}
template <class Pred>
bool all_tiles(Pred p)
{
    const std::vector<uint16_t> t = tiles();
    return std::all_of(t.begin(), t.end(), p);
}
// The open level afresh, 100 x 100 of tile 0, and the clipboard empty of entries.
inline void fresh_level()
{
    current_level() = plain_start_level();
    std::fill(std::begin(clip_cells), std::end(clip_cells), 0);
}

// The editing steps on the open level's current layer.
inline void fill_map(int tile) { fill_map(current_level(), current_layer, tile_cell(tile)); }
inline void fill_block(map_rect cells, int tile) { fill_block(current_level(), current_layer, cells, tile_cell(tile)); }
inline int replace_tile(int from, int to) { return replace_cells(current_level(), current_layer, tile_cell(from), tile_cell(to)); }
inline void copy_map_block(map_rect cells) { copy_map_block(current_level(), current_layer, cells); }
inline void paste_clip_at(int mx, int my) { paste_clip_at(current_level(), current_layer, mx, my); }
inline bool paint_at(cell_pos c, int tile) { return paint_at(current_level(), current_layer, c, tile_cell(tile)); }
inline bool pick_at(cell_pos c) { return pick_at(current_level(), current_layer, c); }
inline int bucket_fill(cell_pos c, int tile) { return bucket_fill(current_level(), current_layer, c, tile_cell(tile)); }
inline bool record_step() { return record_step(current_level()); }
inline bool undo_step() { return undo_step(current_level()); }
inline bool redo_step() { return redo_step(current_level()); }
inline void reset_history() { reset_history(current_level()); }
inline void mark_map_saved() { mark_level_saved(current_level()); }
inline bool map_unsaved() { return level_unsaved(current_level()); }
inline map_file_outcome save_map_cells() { return save_level(current_level()); }
inline map_file_outcome load_map_cells() { return load_level(current_level()); }
inline recovery_result keep_unsaved_map(std::string &reason) { return keep_unsaved_level(current_level(), reason); }
inline int settle_run_slot(const run_slots &slots, bool restore) { return settle_run_slot(slots, restore, current_level()); }
