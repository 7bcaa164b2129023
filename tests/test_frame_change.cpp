// Which frames reach the screen: a frame the same as the one last
// presented, pointer included, is not presented again; a frame that shows
// any change is, whatever the change. On the scripted present, composed
// as the frame loop composes it.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/frame_change.h"
#include "app/frame_present.h"
#include "input/input_mode.h"
#include "map/editor_state.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "view/frame_state.h"
#include "view/frame_view.h"
#include "view/map_view.h"
#include "view/readout.h"
#include "view/tile_image.h"
#include "view/view_state.h"
#include "tests/level_access.h"

namespace {

int fps_figure = 0;                       // the frame rate the test's overlay shows
std::function<void()> drawn_after = [] {};  // what the input prints into the frame after it is composed

struct change_case {
    std::string name;
    std::function<void()> change;
    bool shown;  // whether the frame after the change reaches the screen
};
NAMED_ROW_PRINTER(change_case)

// One pass as the frame loop makes it: composed, drawn into, the frame rate added, presented.
bool pass_shown()
{
    start_readout_pass();
    const frame_view v = frame_view_now();
    clear_frame_background(v);
    draw_frame(v);
    drawn_after();
    draw_readout_cells(readout_now());
    textprintf(buffer, font, STATUS_TEXT_X, FPS_TEXT_Y, LIGHT_TEXT, "FRAMES PER SECOND: %i", fps_figure);
    present_frame();
    return scripted::last_frame_shown();
}

int passes_left = 0;  // passes the test's mode still holds
bool mode_step() { return passes_left-- > 0; }

const input_mode UNCHANGED_MODE = {mode_step, mode_frame::unchanged};
const input_mode HIDDEN_MODE = {mode_step, mode_frame::hidden};
const input_mode NOTICE_MODE = {mode_step, mode_frame::notice};

// Holds two passes shown the mode's way, as the frame loop shows them.
void hold_mode(const input_mode &mode)
{
    passes_left = 2;
    begin_mode(mode);
    scripted::run_held_passes();
}

// Tiles whose tile 0 is another colour, and back.
DATAFILE *other_tiles = nullptr;
void use_other_tiles()
{
    other_tiles = make_test_tiles(TEST_TILE_COUNT);
    clear_to_color(static_cast<BITMAP *>(other_tiles[0].dat), 0x1234);
    prepare_tile_images(other_tiles);
}

const change_case CASES[] = {
    {"nothing", [] {}, false},
    {"a mode showing the frame unchanged", [] { hold_mode(UNCHANGED_MODE); }, false},
    {"a map cell", [] { put_tile(2, 1, 7); }, true},
    {"a map cell out of view", [] { put_tile(90, 90, 7); }, true},  // on the radar
    {"the view origin", [] { view_x = 3; }, true},
    {"the zoom", [] { zoom_mode = zoom_mode == ZOOM_FAR ? ZOOM_NEAR : ZOOM_FAR; }, true},
    {"the grid", [] { grid_flag = grid_flag == GRID_SHOWN ? GRID_HIDDEN : GRID_SHOWN; }, true},
    {"the selection", [] { sel_x1 = 1, sel_y1 = 1, sel_x2 = 3, sel_y2 = 2; }, true},
    {"the panel window", [] { panel_x += 8; }, true},
    {"the radar window", [] { radar_y += 8; }, true},
    {"the current tile", [] { current_tile = 9; }, true},
    {"the tiles", use_other_tiles, true},
    {"the pointer", [] { mouse_x += 1; }, true},
    {"the frame rate figure", [] { ++fps_figure; }, true},
    {"the readout drawn into the frame", [] { drawn_after = [] { show_readout_cell({4, 5}); }; }, true},
    {"a message on the readout line", [] { show_readout_message("tile.dat: refused"); }, true},
    {"a mode presenting nothing", [] { hold_mode(HIDDEN_MODE); }, false},
    {"a notice on the screen meanwhile", [] { hold_mode(NOTICE_MODE); }, true},
};

}  // namespace

class frame_change_table : public ::testing::TestWithParam<change_case> {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        reset_editor();
        fresh_level();
        current_tile = 0;  // the rows change it from 0, whatever a test before left
        for (int x = 0; x < MAP_SIZE; ++x)
            for (int y = 0; y < MAP_SIZE; ++y)
                put_tile(x, y, uint16_t((x + 2 * y) % 5));  // so that each zoom shows its own picture
        mouse_x = 320, mouse_y = 240;
        scripted::start({});
        forget_presented_frame();
    }
    void TearDown() override
    {
        drawn_after = [] {};
        show_readout_message("");
        if (other_tiles) {
            prepare_tile_images(tiles_data);
            unload_datafile(other_tiles);
            other_tiles = nullptr;
        }
        reset_editor();
        fresh_level();
    }
};

TEST_P(frame_change_table, PresentedOnlyIfTheFrameShowsTheChange)
{
    ASSERT_TRUE(pass_shown()) << "the first frame";
    ASSERT_FALSE(pass_shown()) << "the same frame again";
    GetParam().change();
    EXPECT_EQ(pass_shown(), GetParam().shown);
    EXPECT_FALSE(pass_shown()) << "the changed frame again";
}

INSTANTIATE_TEST_SUITE_P(rows, frame_change_table, ::testing::ValuesIn(CASES), row_name{});
