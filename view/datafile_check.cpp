/*
 * Checks that loaded datafiles hold bitmaps of the sizes the editor's layout needs. A null
 * datafile counts as empty and so fails.
 */
#include "view/datafile_check.h"

#include "view/art_layout.h"

int datafile_objects(const DATAFILE *data)
{
    int n = 0;
    while (data && data[n].type != DAT_END)
        ++n;
    return n;
}

bool bitmap_at_least(const DATAFILE *data, int index, int w, int h)
{
    // The index is tested first, so nothing past the DAT_END entry is read.
    if (index >= datafile_objects(data) || data[index].type != DAT_BITMAP)
        return false;
    const BITMAP *bmp = static_cast<const BITMAP *>(data[index].dat);
    return bmp->w >= w && bmp->h >= h;
}

// Only object 0 is checked, and its size must match exactly.
bool tiles_usable(const DATAFILE *tiles)
{
    if (!bitmap_at_least(tiles, 0, TILE_IMAGE_PX, TILE_IMAGE_PX))
        return false;
    const BITMAP *first = static_cast<const BITMAP *>(tiles[0].dat);
    return first->w == TILE_IMAGE_PX && first->h == TILE_IMAGE_PX;
}

bool editor_art_usable(const DATAFILE *art)
{
    return bitmap_at_least(art, NOTICE_BOX, NOTICE_W, NOTICE_H) && bitmap_at_least(art, PANEL_ART, PANEL_W, PANEL_H);
}
