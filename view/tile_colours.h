// Each tile's average colour, as the radar in the tiles' colours and the
// levels' small pictures show a cell: the mean of its image's red, green
// and blue, made once per tile and per set of tile images.
#pragma once
#include <cstdint>

// The 5-6-5 colour standing for tile's image (the placeholder's for a
// tile without one); its pixels of the mask colour are left out of the
// mean, as they show what lies beneath, unless every pixel is of it.
uint16_t tile_colour(int tile);
