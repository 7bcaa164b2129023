// How a tile's picture meets the mask colour, which every layer above the
// first leaves transparent: as a whole and row by row, found once for
// each picture so that no frame has to look at a pixel to know. Plain C++.
#pragma once
#include <cstdint>

#include "view/art_layout.h"

enum class tile_cover : uint8_t {
    opaque,  // no pixel of the mask colour, or drawn whole (the placeholder): copied row by row
    clear,   // every pixel the mask colour: nothing of it is drawn
    mixed,   // some of each: drawn row by row as its rows' kinds say
};

// One row of a picture: the same three kinds, row by row.
enum class row_kind : uint8_t {
    whole,  // no pixel of the mask colour: copied
    clear,  // all of them: nothing drawn
    mixed,  // some: masked pixel by pixel
};

// The cover of a picture of SIDE rows of SIDE pixels (a tile image, or its
// far copy), rows[r] its row r, with each row's kind written to kinds[r].
template <int SIDE>
tile_cover mask_rows_of(const uint16_t *const rows[], row_kind kinds[]);
