#include "view/tile_image.h"

void prepare_tile_images() {}
BITMAP *tile_image(int) { return nullptr; }
