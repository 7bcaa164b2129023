// A stamp: a rectangle of cells that painting lays as a whole, its
// top-left cell at the cell painted, taken from a rectangle of the tile
// sheet or from the copied block. Its empty cells leave the level's cells
// under them as they are, as Tiled's stamp brush does. Plain C++.
#pragma once
#include <vector>

#include "map/level.h"

struct stamp {
    int width = 0, height = 0;   // cells across and down; 0 for no stamp
    std::vector<cell_t> cells;   // row by row, (x, y) at y * width + x
};

inline bool stamp_held(const stamp &s) { return s.width > 0 && s.height > 0; }
inline cell_t stamp_cell(const stamp &s, int x, int y) { return s.cells[size_t(y) * size_t(s.width) + size_t(x)]; }

// The tiles of a sheet laid out in rows of `columns` tiles, from sheet
// column c1 and row r1 to c2 and r2 (corners in any order, both
// included); a place past the set's `tiles` is an empty cell.
stamp stamp_of_sheet(int columns, int tiles, int c1, int r1, int c2, int r2);
// The copied block: entry (dx, dy) of `entries` at dx * side + dy, dx up to
// last_dx, dy up to last_dy; no stamp when last_dx is negative.
stamp stamp_of_block(const cell_t *entries, int side, int last_dx, int last_dy);
// Mirrored as a whole: each cell at its mirrored place, with its own flip
// that way toggled, so the stamp lies as its picture mirrored.
stamp stamp_flipped_across(const stamp &s);
stamp stamp_flipped_down(const stamp &s);
// The first cell of the stamp that holds a tile, row by row; CELL_EMPTY for none.
cell_t stamp_first_tile(const stamp &s);
// Lays the stamp with its top-left cell at c: every cell that holds a tile
// and lies in the level; the rest of the level stays. Whether any lay.
bool stamp_at(level &lv, int layer, cell_pos c, const stamp &s);
// In a stroke that began at `from`, whether a stamp lands at c: at whole
// stamps across and down from `from`, so the stamps of a stroke lie edge
// to edge and never over one another.
bool stamp_lands_at(cell_pos from, cell_pos c, const stamp &s);
