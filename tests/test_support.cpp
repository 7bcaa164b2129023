/*
 * Builds in memory the datafiles the editor would otherwise load, with flat-coloured tiles and
 * art, and puts them with a screen buffer into the editor's globals. One set-up call does this for
 * the whole process, and later calls return at once.
 */
#include "tests/test_support.h"

#include <cerrno>
#include <cstdlib>

#include "view/frame_state.h"
#include "view/tile_image.h"


// An odd multiplier keeps the colours distinct and non-zero for every tile below 65535.
int test_tile_colour(int tile) { return ((tile + 1) * 0x9e37) & 0xffff; }
int test_notice_colour() { return 0x7bef; }
int test_panel_colour() { return 0x4208; }

static DATAFILE *make_datafile(int count)
{
    // The extra object holds DAT_END, where Allegro stops reading a datafile.
    DATAFILE *data = static_cast<DATAFILE *>(std::calloc(count + 1, sizeof(DATAFILE)));
    for (int i = 0; i < count; ++i)
        data[i].type = DAT_BITMAP;
    data[count].type = DAT_END;
    return data;
}

static BITMAP *flat_bitmap(int w, int h, int colour)
{
    BITMAP *bmp = create_bitmap_ex(16, w, h);
    clear_to_color(bmp, colour);
    return bmp;
}

DATAFILE *make_test_tiles(int count)
{
    DATAFILE *data = make_datafile(count);
    for (int i = 0; i < count; ++i)
        data[i].dat = flat_bitmap(TILE_IMAGE_PX, TILE_IMAGE_PX, test_tile_colour(i));
    return data;
}

DATAFILE *make_test_editor_art()
{
    DATAFILE *data = make_datafile(2);
    data[0].dat = flat_bitmap(NOTICE_W, NOTICE_H, test_notice_colour());
    data[1].dat = flat_bitmap(PANEL_W, PANEL_H, test_panel_colour());
    return data;
}

void start_allegro_without_display()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Allegro must be installed before bitmaps are made, and the colour depth set before
    // create_bitmap, which takes its depth from it.
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(SCREEN_DEPTH);
    buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    clear(buffer);
    tiles_data = make_test_tiles(TEST_TILE_COUNT);
    editor_data = make_test_editor_art();
    prepare_tile_images(tiles_data);
    text_mode(-1);
}
