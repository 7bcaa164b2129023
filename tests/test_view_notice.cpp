// The map file operations and the notice each shows, drawn as the frame
// loop draws it over the frame last shown, here a memory bitmap.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "view/view_state.h"
#include "map/map_record.h"
#include "tests/map_fixtures.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"
#include "input/notice_wait.h"
#include "view/file_notice.h"
#include "view/frame_state.h"
#include "tests/level_access.h"

namespace {

// Everything but the map, which a load must leave alone.
struct other_state {
    int32_t view_x, view_y, zoom_mode, current_tile, grid_flag;
    int16_t sel_x1, sel_y1, sel_x2, sel_y2;
    std::vector<cell_t> clip_cells;
    int32_t clip_dx, clip_dy, panel_x, panel_y, radar_x, radar_y;
    // Both lists must name the same fields in the same order. A new field belongs in each of them
    // and in other_state_now, or a change to it goes unnoticed.
    bool operator==(const other_state &o) const
    {
        return std::tie(view_x, view_y, zoom_mode, current_tile, grid_flag, sel_x1, sel_y1, sel_x2,
                        sel_y2, clip_cells, clip_dx, clip_dy, panel_x, panel_y, radar_x, radar_y) ==
               std::tie(o.view_x, o.view_y, o.zoom_mode, o.current_tile, o.grid_flag, o.sel_x1,
                        o.sel_y1, o.sel_x2, o.sel_y2, o.clip_cells, o.clip_dx, o.clip_dy,
                        o.panel_x, o.panel_y, o.radar_x, o.radar_y);
    }
};

other_state other_state_now()
{
    // The values are matched to the members by position, so their order is that of the
    // declaration. The clipboard's cells are copied, so a later change to them shows against this
    // snapshot.
    return {view_x, view_y, zoom_mode, current_tile, grid_flag, sel_x1, sel_y1, sel_x2, sel_y2,
            std::vector<cell_t>(std::begin(clip_cells), std::end(clip_cells)),
            clip_dx, clip_dy, panel_x, panel_y, radar_x, radar_y};
}

void set_unusual_state()
{
    // The values are mostly different from one another, so fields reset or swapped by a load show
    // up. 40000 is above 32767 and would not survive being kept in a signed 16-bit value.
    view_x = 41, view_y = 17, zoom_mode = ZOOM_NEAR, current_tile = 40000, grid_flag = 0;
    sel_x1 = 2, sel_y1 = 3, sel_x2 = 8, sel_y2 = 6;
    for (int i = 0; i < MAP_CELLS; ++i)
        clip_cells[i] = uint16_t(i % 13);
    clip_dx = 19, clip_dy = 4, panel_x = 120, panel_y = 200, radar_x = 300, radar_y = 90;
}

const int SCREEN_BACKGROUND = 0x1234;

// The notice as it should look: the box, a black shadow, the light text.
BITMAP *expected_notice(const char *text)
{
    BITMAP *bmp = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    clear_to_color(bmp, SCREEN_BACKGROUND);
    blit(static_cast<BITMAP *>(editor_data[0].dat), bmp, 0, 0, 300, 230, 118, 40);
    // Drawn in this order because each step covers the one before: the box, the shadow one pixel
    // right and down, then the text. The caller destroys the bitmap.
    textout(bmp, font, text, 321, 246, 0);
    textout(bmp, font, text, 320, 245, 0xf7be);
    return bmp;
}

bool screen_shows_notice(const char *text)
{
    // This draws on the screen itself and leaves the notice there, so a test that looks at a
    // second notice has to clear the screen first.
    draw_notice(screen, notice_now());
    BITMAP *want = expected_notice(text);
    bool same = true;
    // The whole screen is compared, so anything drawn outside the box fails as well.
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x)
            same = same && getpixel(screen, x, y) == getpixel(want, x, y);
    destroy_bitmap(want);
    return same;
}

class map_file_ops : public temp_folder {
protected:
    void SetUp() override
    {
        temp_folder::SetUp();
        start_allegro_without_display();
        // Without a display Allegro provides no screen, so a memory bitmap takes its place. It is
        // made once and shared by the tests that follow, which is why each starts by clearing it.
        if (!screen)
            screen = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        clear_to_color(screen, SCREEN_BACKGROUND);
    }
};

struct load_case {
    const char *name;
    bytes file;  // empty: no file at all
    const char *notice;
    bool replaced;
};
NAMED_ROW_PRINTER(load_case)

class load_notice : public map_file_ops, public ::testing::WithParamInterface<load_case> {};

}  // namespace

TEST_P(load_notice, replaces_only_the_map_and_says_how_it_went)
{
    const load_case &c = GetParam();
    // An empty row writes nothing, so these rows cannot stand for a file of zero length.
    if (!c.file.empty())
        write_bytes(MAP_FILE_NAME, c.file);
    // The map is filled with one known value before the load, so a refused file must leave every
    // cell at 5.
    put_all(5);
    set_unusual_state();
    other_state before = other_state_now();

    load_map();

    EXPECT_TRUE(screen_shows_notice(c.notice));
    EXPECT_EQ(tiles(),
              c.replaced ? spread_cells() : std::vector<uint16_t>(MAP_CELLS, 5));
    EXPECT_TRUE(other_state_now() == before);
}

INSTANTIATE_TEST_SUITE_P(files, load_notice, ::testing::Values(
    load_case{"accepted", record_bytes(spread_cells()), "MAP LOADED", true},
    load_case{"short", bytes(100, 1), "BAD MAP FILE", false},
    load_case{"missing", {}, "NO MAP FILE", false}),
    row_name());

TEST_F(map_file_ops, save_says_whether_the_file_was_written)
{
    std::vector<uint16_t> cells = spread_cells();
    put_tiles(cells);
    save_map();
    EXPECT_TRUE(screen_shows_notice("MAP SAVED"));
    EXPECT_EQ(read_bytes(MAP_FILE_NAME), record_bytes(cells));

    // A folder takes the map file's name, so the save cannot put a file there. The file inside
    // keeps the folder from being empty, so it cannot simply be removed or replaced, and its
    // content shows afterwards that it was left alone.
    unlink(MAP_FILE_NAME);
    ASSERT_EQ(mkdir(MAP_FILE_NAME, 0755), 0);
    write_bytes(std::string(MAP_FILE_NAME) + "/keep", {1});
    clear_to_color(screen, SCREEN_BACKGROUND);
    save_map();
    EXPECT_TRUE(screen_shows_notice("SAVE FAILED"));
    EXPECT_EQ(read_bytes(std::string(MAP_FILE_NAME) + "/keep"), bytes({1}));
}
