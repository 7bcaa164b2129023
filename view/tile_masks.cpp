#include "view/tile_masks.h"

static row_kind kind_of(const uint16_t *row, int side)
{
    int masked = 0;
    for (int x = 0; x < side; ++x)
        masked += row[x] == MASK_COLOUR;
    if (masked == 0)
        return row_kind::whole;
    return masked == side ? row_kind::clear : row_kind::mixed;
}

tile_cover mask_rows_of(const uint16_t *const rows[], int side, row_kind kinds[])
{
    bool all_whole = true, all_clear = true;
    for (int y = 0; y < side; ++y) {
        kinds[y] = kind_of(rows[y], side);
        all_whole = all_whole && kinds[y] == row_kind::whole;
        all_clear = all_clear && kinds[y] == row_kind::clear;
    }
    if (all_whole)
        return tile_cover::opaque;
    return all_clear ? tile_cover::clear : tile_cover::mixed;
}
