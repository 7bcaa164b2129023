/*
 * Builds stamps from a sheet rectangle or a copied block, mirrors them and lays them into a level.
 * Cells are filled row by row, the order stamp_cell reads. The flips write to a copy, since they
 * read mirrored cells that must still be unchanged.
 */
#include "map/brush_stamp.h"

#include <algorithm>
#include <cstdlib>

stamp stamp_of_sheet(int columns, int tiles, int c1, int r1, int c2, int r2)
{
    stamp s;
    const int left = std::min(c1, c2), top = std::min(r1, r2);
    s.width = std::abs(c2 - c1) + 1;
    s.height = std::abs(r2 - r1) + 1;
    s.cells.assign(size_t(s.width) * size_t(s.height), CELL_EMPTY);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const long tile = long(top + y) * columns + left + x;
            // The column needs its own check, as the number runs on into the next row: with 8
            // columns, column 8 of row 0 gives tile 8, the first of row 1.
            if (left + x < columns && tile < tiles)
                s.cells[size_t(y) * size_t(s.width) + size_t(x)] = tile_cell(int(tile));
        }
    return s;
}

stamp stamp_of_block(const cell_t *entries, int side, int last_dx, int last_dy)
{
    stamp s;
    if (last_dx < 0 || last_dy < 0)
        return s;
    s.width = last_dx + 1;
    s.height = last_dy + 1;
    s.cells.resize(size_t(s.width) * size_t(s.height));
    // The block lies column by column, the stamp row by row: with side 20 and width 3, (2, 1) is
    // read at 41 and written at 5.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.cells[size_t(y) * size_t(s.width) + size_t(x)] = entries[x * side + y];
    return s;
}

// An empty cell has no picture to flip.
static cell_t flipped(cell_t cell, cell_t flip) { return cell_empty(cell) ? cell : cell ^ flip; }

stamp stamp_flipped_across(const stamp &s)
{
    stamp m = s;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            m.cells[size_t(y) * size_t(s.width) + size_t(x)] = flipped(stamp_cell(s, s.width - 1 - x, y), FLIP_H);
    return m;
}

stamp stamp_flipped_down(const stamp &s)
{
    stamp m = s;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            m.cells[size_t(y) * size_t(s.width) + size_t(x)] = flipped(stamp_cell(s, x, s.height - 1 - y), FLIP_V);
    return m;
}

cell_t stamp_first_tile(const stamp &s)
{
    for (cell_t cell : s.cells)
        if (!cell_empty(cell))
            return cell;
    return CELL_EMPTY;
}

bool stamp_at(level &lv, int layer, cell_pos c, const stamp &s)
{
    bool laid = false;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const cell_pos at{c.x + x, c.y + y};
            const cell_t cell = stamp_cell(s, x, y);
            if (cell_empty(cell) || !cell_in_level(lv, at))
                continue;
            set_level_cell(lv, layer, cell_index(lv, at.x, at.y), cell);
            laid = true;
        }
    return laid;
}

// Steps left or up count too: from 5 to -1 by 3 is whole, while from 5 to 0 leaves 1.
static bool whole_steps(int from, int to, int step) { return ((to - from) % step + step) % step == 0; }

bool stamp_lands_at(cell_pos from, cell_pos c, const stamp &s)
{
    // stamp_held goes first, since an empty stamp's width of 0 would divide by zero in
    // whole_steps.
    return stamp_held(s) && whole_steps(from.x, c.x, s.width) && whole_steps(from.y, c.y, s.height);
}
