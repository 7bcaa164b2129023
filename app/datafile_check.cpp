/*
 * Judges loaded datafiles by the type and size of their first objects; a null datafile counts as
 * having none and fails.
 */
#include "app/datafile_check.h"

constexpr int TILE_PX = 40;            // tile image side
constexpr int NOTICE_W = 118;          // part of the notice box that is shown
constexpr int NOTICE_H = 40;
constexpr int PANEL_W = 200;           // tool panel image
constexpr int PANEL_H = 100;

int datafile_objects(const DATAFILE *data)
{
    int n = 0;
    while (data && data[n].type != DAT_END)
        ++n;
    return n;
}

bool bitmap_at_least(const DATAFILE *data, int index, int w, int h)
{
    // The count is tested first, so data[index] is never read at or past DAT_END.
    if (index >= datafile_objects(data) || data[index].type != DAT_BITMAP)
        return false;
    const BITMAP *bmp = static_cast<const BITMAP *>(data[index].dat);
    return bmp->w >= w && bmp->h >= h;
}

bool tiles_usable(const DATAFILE *tiles)
{
    if (!bitmap_at_least(tiles, 0, TILE_PX, TILE_PX))
        return false;
    // Object 0 is known to be a bitmap here; one of 48 x 40 passed the minimum but fails the exact
    // size.
    const BITMAP *first = static_cast<const BITMAP *>(tiles[0].dat);
    return first->w == TILE_PX && first->h == TILE_PX;
}

bool editor_art_usable(const DATAFILE *art)
{
    return bitmap_at_least(art, 0, NOTICE_W, NOTICE_H) && bitmap_at_least(art, 1, PANEL_W, PANEL_H);
}
