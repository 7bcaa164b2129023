/*
 * Classifies each row by counting its mask pixels, then folds the row kinds into one cover for the
 * picture.
 */
#include "view/tile_masks.h"

// Of a fixed length, so that the compiler counts the row in vectors.
template <int SIDE>
static row_kind kind_of(const uint16_t *row)
{
    int masked = 0;
    for (int x = 0; x < SIDE; ++x)
        masked += row[x] == MASK_COLOUR;
    if (masked == 0)
        return row_kind::whole;
    return masked == SIDE ? row_kind::clear : row_kind::mixed;
}

template <int SIDE>
tile_cover mask_rows_of(const uint16_t *const rows[], row_kind kinds[])
{
    bool all_whole = true, all_clear = true;
    // No early exit, as the caller gets a kind for every row.
    for (int y = 0; y < SIDE; ++y) {
        kinds[y] = kind_of<SIDE>(rows[y]);
        all_whole = all_whole && kinds[y] == row_kind::whole;
        all_clear = all_clear && kinds[y] == row_kind::clear;
    }
    if (all_whole)
        return tile_cover::opaque;
    // Whole rows beside clear ones also make a mixed picture, though no single row is mixed.
    return all_clear ? tile_cover::clear : tile_cover::mixed;
}

// The template's body is only in this source file, so a further size needs its own line here.
template tile_cover mask_rows_of<TILE_IMAGE_PX>(const uint16_t *const rows[], row_kind kinds[]);
template tile_cover mask_rows_of<HALF_TILE_PX>(const uint16_t *const rows[], row_kind kinds[]);
