// The first frame the real editor puts on the screen is the frame composed
// in this process for the start state from the same default datafiles.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "view/frame_state.h"
#include "view/view_state.h"
#include "tests/e2e_harness.h"
#include "view/map_view.h"
#include "view/tile_image.h"

namespace {

struct area {
    int x1, y1, x2, y2;  // both corners included
    bool has(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Drawn after the frame is composed: the three status texts and the pointer
// resting where the harness leaves it.
const std::vector<area> NOT_COMPOSED = {
    {0, 470, 95, 477},                                 // version
    {165, 460, SCREEN_W_PX - 1, 467},                  // pointer position and colour
    {165, 470, SCREEN_W_PX - 1, 477},                  // frame rate
    {318, 238, 318 + 23, 238 + 27},                    // the library's pointer, near its rest
};

bool composed_pixel(int x, int y)
{
    for (const area &a : NOT_COMPOSED)
        if (a.has(x, y))
            return false;
    return true;
}

// The default datafiles as the editor loads them, once per process.
bool load_default_data()
{
    if (tiles_data && editor_data)
        return true;
    if (!system_driver)
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(SCREEN_DEPTH);
    // Without a display the library would convert loaded bitmaps to a
    // blue-high layout; the editor's screen is red-high 5-6-5.
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    tiles_data = load_datafile(TESSARN_DATA_DIR "/tile.dat");
    editor_data = load_datafile(TESSARN_DATA_DIR "/tesar.dat");
    prepare_tile_images(tiles_data);
    return tiles_data && editor_data;
}

// The start frame as the editor composes it.
std::vector<uint16_t> expected_start_frame()
{
    if (!load_default_data())
        return {};
    reset_editor();
    buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    text_mode(-1);
    clear(buffer);
    draw_frame(frame_view_now());
    std::vector<uint16_t> px(SCREEN_W_PX * SCREEN_H_PX);
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x)
            px[y * SCREEN_W_PX + x] = _getpixel16(buffer, x, y);
    return px;
}

TEST(e2e_view, first_frame_on_the_screen_is_the_composed_start_frame)
{
    const std::vector<uint16_t> want = expected_start_frame();
    ASSERT_FALSE(want.empty()) << "default datafiles missing in " TESSARN_DATA_DIR;

    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    const e2e::screen_image shot = run.screenshot();
    shot.save_png("e2e_view_start_frame.png");

    int wrong = 0;
    std::string first;
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x) {
            if (!composed_pixel(x, y) || shot.at(x, y) == want[y * SCREEN_W_PX + x])
                continue;
            if (++wrong == 1)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                        std::to_string(shot.at(x, y)) + ", composed " + std::to_string(want[y * SCREEN_W_PX + x]);
        }
    EXPECT_EQ(wrong, 0) << "first difference at " << first;
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// A tile number with no image must never pass for a real tile.
TEST(e2e_view, placeholder_is_unlike_every_default_tile)
{
    ASSERT_TRUE(load_default_data()) << "default datafiles missing in " TESSARN_DATA_DIR;
    BITMAP *placeholder = tile_image(-1);
    for (int n = 0; tiles_data[n].type != DAT_END; ++n) {
        BITMAP *tile = tile_image(n);
        ASSERT_NE(tile, placeholder) << "default tile " << n << " is unusable";
        int same = 0;
        for (int y = 0; y < TILE_IMAGE_PX; ++y)
            for (int x = 0; x < TILE_IMAGE_PX; ++x)
                same += _getpixel16(tile, x, y) == _getpixel16(placeholder, x, y);
        EXPECT_LT(same, TILE_IMAGE_PX * TILE_IMAGE_PX / 4) << "default tile " << n;
    }
}

}  // namespace
