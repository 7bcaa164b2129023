/*
 * Composes whole editor frames into the shared off-screen buffer and compares their pixels with
 * expectations. The earlier tests work out the wanted colour of a pixel from the same globals the
 * drawing reads, such as the origin, zoom, selection and window corners. The composition tests
 * instead draw seeded random states twice, once through draw_frame and once through
 * draw_frame_reference, and require equal pixels. The frame source tests draw nothing: they
 * compare frame_view snapshots with same_frame before and after a change. Since the state is
 * global, fixtures set it up or put it back, and a change of tile set has to be followed by
 * prepare_tile_images before images or colours are looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "view/frame_state.h"
#include "view/view_state.h"
#include "tests/frame_reference.h"
#include "tests/named_rows.h"
#include "tests/test_support.h"
#include "view/map_view.h"
#include "view/radar_panel.h"
#include "view/datafile_check.h"
#include "view/frame_sources.h"
#include "view/frame_view.h"
#include "view/readout.h"
#include "view/tile_palette.h"
#include "view/tile_colours.h"
#include "view/tile_image.h"
#include "tests/level_access.h"

namespace {

// Holds a copy of the screen's pixels, row after row, so that one frame outlives the next compose
// into the same buffer. The accessor does no range check: an x equal to SCREEN_W_PX would read the
// first pixel of the next row, so callers keep to the screen.
struct frame {
    std::vector<uint16_t> px;
    uint16_t at(int x, int y) const { return px[y * SCREEN_W_PX + x]; }
};

// With both corners included, a box from 20 to 120 is 101 pixels wide. A box whose x1 is greater
// than its x2 contains no point, which is how a test says that nothing is expected.
struct box {
    int x1, y1, x2, y2;  // both corners included
    bool has(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Reads with _getpixel16, which neither clips nor converts, so the bitmap must be 16 bits deep and
// at least as large as the screen.
frame grab(BITMAP *bmp)
{
    frame f;
    f.px.resize(SCREEN_W_PX * SCREEN_H_PX);
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x)
            f.px[y * SCREEN_W_PX + x] = _getpixel16(bmp, x, y);
    return f;
}

// As the frame loop does it: a cleared buffer, then the composed frame.
frame compose()
{
    // Supplies the black that map_layer expects beside and below the tiles. compose_over uses
    // clear_frame_background for this instead.
    clear(buffer);
    draw_frame(frame_view_now());
    return grab(buffer);
}

// The boxes are worked out from the window globals at the time of the call, so a test has to move
// its windows before it asks for them. The minus one turns a size into an included corner.
box panel_box() { return {panel_x, panel_y, panel_x + PANEL_W - 1, panel_y + PANEL_H - 1}; }
// radar_y is the top of the radar's image, not of its title bar, which takes the RADAR_TITLE_H
// rows directly above it.
box radar_title_box() { return {radar_x, radar_y - RADAR_TITLE_H, radar_x + RADAR_TITLE_W - 1, radar_y - 1}; }
box radar_image_box() { return {radar_x, radar_y, radar_x + RADAR_PX - 1, radar_y + RADAR_PX - 1}; }
bool under_windows(int x, int y)
{
    // Windows are drawn over the map, so expectations about cells, grid and highlight do not hold
    // for these pixels.
    return panel_box().has(x, y) || radar_title_box().has(x, y) || radar_image_box().has(x, y);
}

// Tile numbers that change from cell to cell, all inside the test datafile.
void fill_varied_map()
{
    // Neighbours in a row differ by 7 before the remainder is taken. The added row number keeps
    // the rows from repeating where 7 times MAP_SIZE is a multiple of the tile count, so a view
    // shifted by a row would still be noticed.
    for (int i = 0; i < MAP_CELLS; ++i)
        put_tile_at(i, (i * 7 + i / MAP_SIZE) % TEST_TILE_COUNT);
}

// Gives its tests the same starting view, since the globals keep whatever the previous test left.
// Brush, layer and object settings are not set here; the derived fixtures that change them restore
// them in their own TearDown.
class view_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        fill_varied_map();
        view_x = view_y = 0;
        zoom_mode = ZOOM_FAR;
        current_tile = 0;
        // Grid and selection both start out shown. Tests that want bare tiles turn them off with
        // grid_flag = 0 and sel_x1 = -1.
        grid_flag = -1;
        sel_x1 = 1, sel_y1 = 1, sel_x2 = 5, sel_y2 = 5;
        // Windows low on the left, clear of the column x 630 and the row y 10.
        panel_x = 0, panel_y = 380;
        radar_x = 200, radar_y = 375;
    }
};

// The origin is the map cell in the view's top left corner, in cells and not in pixels.
struct layer_case {
    const char *name;
    int zoom, origin_x, origin_y;
};

NAMED_ROW_PRINTER(layer_case)

class map_layer : public view_test, public ::testing::WithParamInterface<layer_case> {};

// Each screen cell shows its map cell's tile; outside the tiles stays black.
TEST_P(map_layer, shows_each_cell_and_leaves_the_strips_black)
{
    const layer_case &c = GetParam();
    zoom_mode = c.zoom, view_x = c.origin_x, view_y = c.origin_y;
    // Both the highlight and the grid are XORed onto the tiles, so either one would change the
    // flat tile colours compared below.
    sel_x1 = -1, grid_flag = 0;
    const frame f = compose();
    // The cell size follows zoom_mode, 40 pixels near and 20 far, so it is read after the zoom has
    // been set.
    const int s = cell_px();
    int wrong = 0;
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x) {
            if (under_windows(x, y))
                continue;
            // Whole division maps a pixel to its cell: with cells of 40 pixels, x 85 lies in
            // column 2. Columns and rows from view_cols() and view_rows() on are the strips
            // without tiles.
            const int col = x / s, row = y / s;
            const bool tiled = col < view_cols() && row < view_rows();
            const int want = tiled ? test_tile_colour(map_tile(view_x + col, view_y + row)) : 0;
            // Counts the mismatches, so a badly drawn frame gives one failure with a number and
            // not one message for each pixel.
            wrong += f.at(x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(views, map_layer, ::testing::Values(
    layer_case{"near at the origin", ZOOM_NEAR, 0, 0},
    layer_case{"near at the farthest scroll", ZOOM_NEAR, 84, 89},
    layer_case{"far at the origin", ZOOM_FAR, 0, 0},
    layer_case{"far at the farthest scroll", ZOOM_FAR, 69, 79},
    layer_case{"far inside", ZOOM_FAR, 13, 40}),
    row_name());

// Selection corners are in screen cells, while the expected box is in pixels and already cut to
// the screen.
struct selection_case {
    const char *name;
    int zoom, grid;
    int x1, y1, x2, y2;
    box lit;  // pixels XORed with the highlight colour; x1 > x2 for none
};

NAMED_ROW_PRINTER(selection_case)

class highlight : public view_test, public ::testing::WithParamInterface<selection_case> {};

// The frame with the selection differs from the one without exactly by
// the highlight, whatever the grid does.
TEST_P(highlight, covers_the_cells_plus_one_column_and_row)
{
    const selection_case &c = GetParam();
    zoom_mode = c.zoom, grid_flag = c.grid;
    // A first column of -1 means no selection, whatever the other three fields hold. This frame
    // keeps the same grid as the next one, so the selection is the one thing that differs.
    sel_x1 = -1;
    const frame plain = compose();
    sel_x1 = c.x1, sel_y1 = c.y1, sel_x2 = c.x2, sel_y2 = c.y2;
    const frame lit = compose();
    int wrong = 0;
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x) {
            // XORing the two frames cancels tiles and grid: (tile ^ grid ^ light) ^ (tile ^ grid)
            // leaves light. The expected value is therefore the bare highlight colour even where a
            // grid line runs through the selection.
            const int want = c.lit.has(x, y) && !under_windows(x, y) ? LIGHT_TEXT : 0;
            wrong += (plain.at(x, y) ^ lit.at(x, y)) != want;
        }
    EXPECT_EQ(wrong, 0);
}

// Since 1 is greater than 0, has() is false for whatever x it is given.
const box none{1, 0, 0, 0};
// A box runs from the first cell's corner through the first pixel past the last cell: columns 1 to
// 5 at 20 pixels give 20 to 120. Below the view, row 11 at 40 pixels would end at 480 and is cut
// to 479. In the last row y1 is -1, which is an ordinary row above the screen, so the box starts
// at 0 and ends at (1 + 1) * 40 = 80.
INSTANTIATE_TEST_SUITE_P(selections, highlight, ::testing::Values(
    selection_case{"start selection", ZOOM_FAR, -1, 1, 1, 5, 5, {20, 20, 120, 120}},
    selection_case{"near cells", ZOOM_NEAR, -1, 2, 3, 4, 4, {80, 120, 200, 200}},
    selection_case{"same cells far", ZOOM_FAR, -1, 2, 3, 4, 4, {40, 60, 100, 100}},
    selection_case{"one cell, grid off", ZOOM_NEAR, 0, 9, 0, 9, 0, {360, 0, 400, 40}},
    selection_case{"below the view", ZOOM_NEAR, -1, 8, 2, 10, 11, {320, 80, 440, 479}},
    selection_case{"no selection", ZOOM_NEAR, -1, -1, 0, 5, 5, none},
    selection_case{"only the first column marks none", ZOOM_NEAR, -1, 2, -1, 3, 1, {80, 0, 160, 80}}),
    row_name());

struct grid_case {
    const char *name;
    int zoom;
    std::vector<int> rows;  // y of the horizontal lines
    std::vector<int> cols;  // x of the vertical lines
};

// The last value is included when a step lands on it: steps(40, 440) gives 0, 40 and so on up to
// 440, twelve values. The step must be positive for the loop to end.
std::vector<int> steps(int step, int last)
{
    std::vector<int> v;
    for (int i = 0; i <= last; i += step)
        v.push_back(i);
    return v;
}

NAMED_ROW_PRINTER(grid_case)

class grid_lines : public view_test, public ::testing::WithParamInterface<grid_case> {};

// Lines are XORed with the grid colour, so a crossing shows what lies beneath.
TEST_P(grid_lines, lie_where_expected_and_cancel_at_crossings)
{
    const grid_case &c = GetParam();
    zoom_mode = c.zoom;
    grid_flag = 0;
    const frame plain = compose();
    grid_flag = -1;
    const frame gridded = compose();
    // The sets answer quickly whether a pixel lies on a line, which is asked twice for a pixel of
    // the screen.
    const std::set<int> rows(c.rows.begin(), c.rows.end()), cols(c.cols.begin(), c.cols.end());
    int wrong = 0;
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x) {
            const bool on_row = rows.count(y) > 0;
            // Vertical lines stop at GRID_LAST_Y, while the horizontal ones run across the full
            // width.
            const bool on_col = cols.count(x) > 0 && y <= GRID_LAST_Y;
            // On two bools, != is true when exactly one holds. A crossing is XORed twice with the
            // same colour, so it comes back to the tile's own colour and is expected to show no
            // difference.
            const int want = on_row != on_col && !under_windows(x, y) ? GRID_COLOUR : 0;
            wrong += (plain.at(x, y) ^ gridded.at(x, y)) != want;
        }
    EXPECT_EQ(wrong, 0);
    // Counted along a column and a row that no window covers.
    int row_lines = 0, col_lines = 0;
    // Column 630 is not a multiple of the 20 or 40 pixel step, so no vertical line lies on it to
    // cancel the horizontal ones. Row 10 serves in the same way for the vertical lines. The counts
    // show that no expected line went unseen behind a window.
    for (int y = 0; y < SCREEN_H_PX; ++y)
        row_lines += (plain.at(630, y) ^ gridded.at(630, y)) == GRID_COLOUR;
    for (int x = 0; x < SCREEN_W_PX; ++x)
        col_lines += (plain.at(x, 10) ^ gridded.at(x, 10)) == GRID_COLOUR;
    EXPECT_EQ(row_lines, static_cast<int>(c.rows.size()));
    EXPECT_EQ(col_lines, static_cast<int>(c.cols.size()));
    // A value that is neither 0 nor -1 has to hide the grid too, so the test for it must not be a
    // plain check against zero.
    grid_flag = 1;
    EXPECT_TRUE(compose().px == plain.px) << "only -1 shows the grid";
}

INSTANTIATE_TEST_SUITE_P(zooms, grid_lines, ::testing::Values(
    grid_case{"near", ZOOM_NEAR, steps(40, 440), steps(40, 600)},
    grid_case{"far", ZOOM_FAR, steps(20, 440), steps(20, 600)}),
    row_name());

TEST_F(view_test, frame_leaves_the_drawing_mode_solid)
{
    // Allegro's drawing mode is global, and the grid and highlight are mixed in by XOR. Were that
    // mode left on, the putpixel below would mix 0x1234 with the pixel beneath it. The check needs
    // putpixel, because _putpixel16 ignores the mode.
    compose();
    putpixel(buffer, 300, 300, 0x1234);
    EXPECT_EQ(getpixel(buffer, 300, 300), 0x1234);
}

// The last two numbers place the top left corner of the radar's image, with the title bar above
// it.
struct radar_case {
    const char *name;
    int zoom, origin_x, origin_y, rx, ry;
};

NAMED_ROW_PRINTER(radar_case)

class radar : public view_test, public ::testing::WithParamInterface<radar_case> {};

// Every radar pixel is the raw tile number, under a rectangle of the view.
TEST_P(radar, shows_tile_numbers_framed_by_the_view)
{
    const radar_case &c = GetParam();
    // The multiplier is odd, so the lower 16 bits do not repeat within 65536 cells: cell 1 gets
    // 40503 and cell 2 gets 81006 - 65536 = 15470. A radar that lost some of the bits, or mixed up
    // cells, would show other values.
    for (int i = 0; i < MAP_CELLS; ++i)
        put_tile_at(i, static_cast<uint16_t>(i * 40503u));  // spread over all 16 bits
    zoom_mode = c.zoom, view_x = c.origin_x, view_y = c.origin_y;
    radar_x = c.rx, radar_y = c.ry;
    // Keeps the panel off the radar, which it would otherwise cover: at the top for a low radar,
    // at y 380 for one whose image starts above row 120.
    panel_x = 0, panel_y = 0;
    if (c.ry < 120)
        panel_y = 380;
    const frame f = compose();
    // The radar draws one pixel for one cell, so a rectangle in map cells can be compared directly
    // with pixel positions inside the radar.
    const box view_rect{view_x, view_y, view_x + view_cols() - 1, view_y + view_rows() - 1};
    int wrong = 0;
    for (int y = 0; y < RADAR_PX; ++y)
        for (int x = 0; x < RADAR_PX; ++x) {
            // The has() test is needed besides the edge tests, because x == x1 alone would hold
            // for a full column of the radar and not just for the rectangle's side.
            const bool outline = view_rect.has(x, y) && (x == view_rect.x1 || x == view_rect.x2 ||
                                                         y == view_rect.y1 || y == view_rect.y2);
            const int want = outline ? VIEW_RECT_COLOUR : map_tile(x, y);
            wrong += f.at(radar_x + x, radar_y + y) != want;
        }
    EXPECT_EQ(wrong, 0);
    for (int y = -RADAR_TITLE_H; y < 0; ++y)
        for (int x = 0; x < RADAR_TITLE_W; ++x)
            wrong += f.at(radar_x + x, radar_y + y) != LIGHT_TEXT;
    EXPECT_EQ(wrong, 0) << "title bar";
    // The pixel just right of the bar's bottom row must have another colour, which catches a bar
    // that the loop above would accept although it runs on too far.
    EXPECT_NE(f.at(radar_x + RADAR_TITLE_W, radar_y - 1), LIGHT_TEXT) << "title bar too wide";
}

INSTANTIATE_TEST_SUITE_P(places, radar, ::testing::Values(
    radar_case{"start", ZOOM_FAR, 0, 0, 0, 120},
    radar_case{"near, origin", ZOOM_NEAR, 0, 0, 300, 50},
    radar_case{"near, farthest scroll", ZOOM_NEAR, 84, 89, 535, 375},
    radar_case{"far, farthest scroll", ZOOM_FAR, 69, 79, 435, 20}),
    row_name());

TEST_F(view_test, panel_lies_over_the_radar)
{
    // The panel stays in place while the radar moves from a spot clear of it to one beneath it. If
    // the radar were drawn after the panel, the second frame would have radar pixels inside the
    // panel's box.
    panel_x = 50, panel_y = 60;
    radar_x = 400, radar_y = 300;
    const frame apart = compose();
    radar_x = 100, radar_y = 50;
    const frame overlapping = compose();
    const box p = panel_box();
    int wrong = 0;
    for (int y = p.y1; y <= p.y2; ++y)
        for (int x = p.x1; x <= p.x2; ++x)
            wrong += apart.at(x, y) != overlapping.at(x, y);
    EXPECT_EQ(wrong, 0);
}

// Pixel of bmp, or -1 off its edge.
int pixel_or_none(BITMAP *bmp, int x, int y)
{
    // _getpixel16 does not check its coordinates, so the range is tested first. The -1 cannot be
    // mistaken for a pixel, as 16-bit values are not negative.
    return x < 0 || y < 0 || x >= bmp->w || y >= bmp->h ? -1 : _getpixel16(bmp, x, y);
}

// A text as the font draws it, with a one-pixel margin all round.
void expect_text_at(const frame &f, const std::string &text, int x, int y, int colour, int ground)
{
    // The text is drawn in this marker on a scratch bitmap cleared to its complement, 0xeeee,
    // which makes the bitmap a stencil: marker pixels must have the text's colour in the frame,
    // the others the ground's. The text's real colour could not serve here, as it may be 0.
    const int marker = 0x1111;
    // Two pixels are added in each direction and the text is drawn at (1, 1), so scratch pixel (1,
    // 1) stands for frame pixel (x, y). The margin catches text that is longer or bolder than
    // expected.
    BITMAP *scratch = create_bitmap_ex(16, text_length(font, text.c_str()) + 2, text_height(font) + 2);
    clear_to_color(scratch, ~marker & 0xffff);
    textout(scratch, font, text.c_str(), 1, 1, marker);
    int wrong = 0;
    for (int dy = 0; dy < scratch->h; ++dy)
        for (int dx = 0; dx < scratch->w; ++dx) {
            const int want = pixel_or_none(scratch, dx, dy) == marker ? colour : ground;
            wrong += f.at(x - 1 + dx, y - 1 + dy) != want;
        }
    destroy_bitmap(scratch);
    EXPECT_EQ(wrong, 0) << '"' << text << '"';
}

// The preview stays 40 x 40 in both zoom modes; the number and captions
// sit at fixed places on the panel image.
TEST_F(view_test, panel_shows_preview_number_and_captions)
{
    const std::vector<std::pair<int, int>> cases = {{ZOOM_FAR, 0}, {ZOOM_NEAR, 7}, {ZOOM_FAR, MAX_TILE_STEP}};
    for (const auto &[zoom, tile] : cases) {
        SCOPED_TRACE("zoom " + std::to_string(zoom) + " tile " + std::to_string(tile));
        zoom_mode = zoom, current_tile = tile;
        // The windows are set apart so that the radar cannot reach the preview or the captions.
        panel_x = 300, panel_y = 200;
        radar_x = 0, radar_y = 120;
        const frame f = compose();
        int wrong = 0;
        // Runs from one pixel before the preview to one pixel past it. The rim must still be the
        // panel's colour, so a preview that is one pixel too large or is shifted fails as well.
        for (int y = -1; y <= TILE_IMAGE_PX; ++y)
            for (int x = -1; x <= TILE_IMAGE_PX; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < TILE_IMAGE_PX && y < TILE_IMAGE_PX;
                const int want = inside ? test_tile_colour(tile) : test_panel_colour();
                wrong += f.at(panel_x + PREVIEW_X + x, panel_y + PREVIEW_Y + y) != want;
            }
        EXPECT_EQ(wrong, 0) << "preview";
        expect_text_at(f, "T" + std::to_string(tile), panel_x + 10, panel_y + 10, LIGHT_TEXT, test_panel_colour());
        expect_text_at(f, "radar  grid", panel_x + 102, panel_y + 17, 0, test_panel_colour());
        expect_text_at(f, "load   save", panel_x + 102, panel_y + 47, 0, test_panel_colour());
        expect_text_at(f, "pick   CLS", panel_x + 102, panel_y + 77, 0, test_panel_colour());
    }
}

// Compares at the image's own size and stops at the first difference. The whole image must lie on
// the screen, because frame::at does not check its range.
bool same_image(const frame &f, int x0, int y0, BITMAP *image)
{
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x)
            if (f.at(x0 + x, y0 + y) != _getpixel16(image, x, y))
                return false;
    return true;
}

// Numbers the tile datafile has no image for, in a cell and as the current tile.
TEST_F(view_test, unknown_tiles_show_the_placeholder)
{
    // No tile has the number -1, so asking for it yields the placeholder itself, and later lookups
    // can be compared with it by pointer.
    BITMAP *placeholder = tile_image(-1);
    ASSERT_NE(placeholder, nullptr);
    // The first number past the datafile, one far beyond it, and the largest that 16 bits hold.
    for (int tile : {TEST_TILE_COUNT, 60000, 65535}) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(tile_image(tile), placeholder);
        zoom_mode = ZOOM_NEAR, sel_x1 = -1, grid_flag = 0;
        put_tile(3, 2, static_cast<uint16_t>(tile));
        current_tile = tile;
        panel_x = 300, panel_y = 200;
        const frame f = compose();
        EXPECT_TRUE(same_image(f, 3 * 40, 2 * 40, placeholder)) << "map cell";
        EXPECT_TRUE(same_image(f, panel_x + PREVIEW_X, panel_y + PREVIEW_Y, placeholder)) << "preview";
        // Cell (3, 2) lies inside the view's rectangle and not on its outline, which runs along
        // column 0 and row 0 here. The pixel therefore shows the plain number.
        EXPECT_EQ(f.at(radar_x + 3, radar_y + 2), tile) << "radar keeps the number";
    }
}

TEST_F(view_test, placeholder_is_unlike_any_flat_tile)
{
    BITMAP *placeholder = tile_image(-1);
    std::set<int> colours;
    // The test tiles have a single colour, so three colours or more tell the placeholder from
    // them. The size and depth checks below hold it to the format of an ordinary tile.
    for (int y = 0; y < TILE_IMAGE_PX; ++y)
        for (int x = 0; x < TILE_IMAGE_PX; ++x)
            colours.insert(_getpixel16(placeholder, x, y));
    EXPECT_GE(colours.size(), 3u);
    EXPECT_EQ(placeholder->w, TILE_IMAGE_PX);
    EXPECT_EQ(placeholder->h, TILE_IMAGE_PX);
    EXPECT_EQ(bitmap_color_depth(placeholder), 16);
}

// A user's tile datafile with too few, wrong-sized or non-bitmap objects.
TEST_F(view_test, only_usable_tile_objects_are_drawn)
{
    // tiles_data is shared with the other tests, so the pointer is kept here and put back once the
    // odd set is done with.
    DATAFILE *saved = tiles_data;
    DATAFILE *odd = make_test_tiles(4);
    // The datafile owns its image, so the original is freed before a smaller one takes its place.
    // That one must be turned down for its size.
    destroy_bitmap(static_cast<BITMAP *>(odd[1].dat));
    odd[1].dat = create_bitmap_ex(16, 20, 20);
    // The object still points at a proper bitmap and only its type says otherwise, so a lookup
    // that goes by the pointer and ignores the type would fail.
    void *odd2_image = odd[2].dat;
    odd[2].type = DAT_DATA;
    BITMAP *image0 = static_cast<BITMAP *>(odd[0].dat);
    BITMAP *image3 = static_cast<BITMAP *>(odd[3].dat);

    struct lookup_case {
        DATAFILE *data;
        int tile;
        bool own_image;
    };
    // Covers a good image, a wrong size, a wrong type, the numbers just past either end, and no
    // datafile at all.
    const std::vector<lookup_case> cases = {
        {odd, 0, true}, {odd, 1, false}, {odd, 2, false}, {odd, 3, true},
        {odd, 4, false}, {odd, -1, false}, {nullptr, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("tile " + std::to_string(c.tile));
        tiles_data = c.data;
        // Lookups go by what was last prepared, so this has to follow the change of tiles_data.
        prepare_tile_images(tiles_data);
        BITMAP *want = !c.own_image ? tile_image(-1) : c.tile == 0 ? image0 : image3;
        EXPECT_EQ(tile_image(c.tile), want);
    }
    tiles_data = saved;
    // The lookup hands out the datafile's own bitmaps, as the pointer checks above show. The old
    // set is therefore prepared again before the odd one is freed, or later lookups could return
    // freed images.
    prepare_tile_images(tiles_data);
    for (int n : {0, 1, 3})
        destroy_bitmap(static_cast<BITMAP *>(odd[n].dat));
    destroy_bitmap(static_cast<BITMAP *>(odd2_image));
    std::free(odd);
}

// Each tile's colour is the mean of its pixels, channel by channel, the
// mask colour's left out unless it is all there is.
TEST_F(view_test, a_tiles_colour_is_the_mean_of_its_pixels_but_the_mask_colour)
{
    struct halves {
        int left, right;  // the left and right half's colour
        uint16_t colour;
    };
    // In the first row red and blue each have 31 in one half and 0 in the other. The mean of 15.5
    // is rounded up to 16, and 16 << 11 | 16 is 0x8010.
    const halves tiles[] = {
        {0xf800, 0x001f, 0x8010},            // red and blue: half of each, rounded up
        {0x07e0, 0x07e0, 0x07e0},            // one colour
        {MASK_COLOUR, 0x07e0, 0x07e0},       // half transparent: the other half's
        {MASK_COLOUR, MASK_COLOUR, MASK_COLOUR},  // all transparent: the mask colour itself
    };
    constexpr int count = sizeof tiles / sizeof tiles[0];
    DATAFILE *saved = tiles_data;
    DATAFILE *halved = make_test_tiles(count);
    for (int n = 0; n < count; ++n) {
        BITMAP *bmp = static_cast<BITMAP *>(halved[n].dat);
        // rectfill includes both corners, so the left half ends one column before the middle and
        // the right half starts on it. Neither overlaps the other, which the exact mean relies on.
        rectfill(bmp, 0, 0, TILE_IMAGE_PX / 2 - 1, TILE_IMAGE_PX - 1, tiles[n].left);
        rectfill(bmp, TILE_IMAGE_PX / 2, 0, TILE_IMAGE_PX - 1, TILE_IMAGE_PX - 1, tiles[n].right);
    }
    tiles_data = halved;
    prepare_tile_images(tiles_data);
    for (int n = 0; n < count; ++n)
        EXPECT_EQ(tile_colour(n), tiles[n].colour) << "tile " << n;
    // The last tile has the mask colour, which must not be what a number beyond the set falls back
    // to.
    EXPECT_NE(tile_colour(count), tiles[count - 1].colour) << "a tile past the set: the placeholder's colour";
    tiles_data = saved;
    prepare_tile_images(tiles_data);
    // Shows that preparing a set replaces the colours worked out for the previous one. The halved
    // images are freed after this, when the lookup no longer refers to them.
    EXPECT_NE(tile_colour(0), tiles[0].colour) << "made anew for another set";
    for (int n = 0; n < count; ++n)
        destroy_bitmap(static_cast<BITMAP *>(halved[n].dat));
    std::free(halved);
}

// ---- The editor's composition against the straightforward reference

// A few tiles of random pixels, where a wrongly scaled or wrong image shows
// at once, and one object that is no bitmap, drawn as the placeholder.
DATAFILE *make_noise_tiles()
{
    constexpr int count = 7;
    constexpr int not_a_bitmap = 4;
    // The fixed seed gives the same tiles on each run, so a failing state can be repeated.
    std::mt19937 rng(14);
    DATAFILE *data = make_test_tiles(count);
    for (int n = 0; n < count; ++n) {
        BITMAP *bmp = static_cast<BITMAP *>(data[n].dat);
        for (int y = 0; y < TILE_IMAGE_PX; ++y)
            for (int x = 0; x < TILE_IMAGE_PX; ++x)
                _putpixel16(bmp, x, y, rng() & 0xffff);
    }
    // The type is changed after the pixels are filled in. The image stays in place, and drawing
    // must ignore it because of the type.
    data[not_a_bitmap].type = DAT_DATA;
    return data;
}

DATAFILE *flat_tiles() { return tiles_data; }
DATAFILE *noise_tiles()
{
    // Built on the first call and kept for the rest of the run. The call creates bitmaps, so
    // Allegro must have been started, which the fixtures' SetUp does before a test body asks for
    // the tiles.
    static DATAFILE *noise = make_noise_tiles();
    return noise;
}

using rng_t = std::mt19937;

// Both ends are included and lo must not exceed hi. The standard does not fix how the distribution
// turns raw numbers into results, so the same seed may give other states with another standard
// library.
int between(rng_t &rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
// The draw is from 1 to 100, so 0 percent never holds and 100 percent always does.
bool chance(rng_t &rng, int percent) { return between(rng, 1, 100) <= percent; }

// Mostly anywhere within 0..last, often at either end, now and then a
// little past either end.
int within_or_at_ends(rng_t &rng, int last, int past)
{
    // One draw in ten gives the start, one the end and one a place past either end; the other
    // seven fall inside. With past at 0 the third kind falls inside as well.
    switch (between(rng, 0, 9)) {
    case 0: return 0;
    case 1: return last;
    case 2:
        if (past > 0)
            return chance(rng, 50) ? between(rng, -past, -1) : between(rng, last + 1, last + past);
        return between(rng, 0, last);
    default: return between(rng, 0, last);
    }
}

// Tile numbers mostly the datafile's, some beyond its objects up to 65535.
void random_map(rng_t &rng, int objects)
{
    // One share of 0, 10 or 20 percent is picked for the whole map, so some maps have no unknown
    // tiles at all.
    const int beyond_percent = between(rng, 0, 2) * 10;
    for (int i = 0; i < MAP_CELLS; ++i)
        put_tile_at(i, chance(rng, beyond_percent) ? between(rng, objects, 65535) : between(rng, 0, objects - 1));
}

int16_t any_short(rng_t &rng) { return static_cast<int16_t>(between(rng, -32768, 32767)); }

// Blocks as the shift drag leaves them (either order, up to the screen's
// last cell), clearly inside, around the screen's edges, or anywhere at all.
void random_selection(rng_t &rng)
{
    // The kind is drawn once and then applied to the four fields, so that a block is of one kind
    // throughout. The corners come out in either order, as nothing sorts them.
    int16_t *fields[] = {&sel_x1, &sel_y1, &sel_x2, &sel_y2};
    const int kind = between(rng, 0, 4);
    for (int16_t *f : fields) {
        const bool across = f == &sel_x1 || f == &sel_x2;
        // This is the number of cells that fit, so as an index it is one past the last whole cell:
        // 480 / 40 = 12, while rows 0 to 11 fit. It depends on the zoom, so zoom_mode must be set
        // before this function is called.
        const int last_cell = (across ? SCREEN_W_PX : SCREEN_H_PX) / cell_px();
        switch (kind) {
        case 0: *f = static_cast<int16_t>(between(rng, 0, last_cell)); break;
        case 1: *f = static_cast<int16_t>(between(rng, -2, last_cell + 2)); break;
        case 2: *f = static_cast<int16_t>(between(rng, -40, 40)); break;
        case 3: *f = any_short(rng); break;
        default: *f = static_cast<int16_t>(between(rng, 0, 5)); break;
        }
    }
    // The first column alone marks that nothing is selected, so the other fields keep their random
    // values and must then have no effect.
    if (chance(rng, 15))
        sel_x1 = NO_SELECTION;
}

constexpr int RADAR_LAST_X = 535;  // the radar drag's limits for the image's corner
constexpr int RADAR_FIRST_Y = 20;
constexpr int RADAR_LAST_Y = 375;

// Both windows within their drag limits, the panel often over the radar,
// and rarely either one partly or wholly off the screen.
void random_windows(rng_t &rng)
{
    radar_x = within_or_at_ends(rng, RADAR_LAST_X, 0);
    radar_y = RADAR_FIRST_Y + within_or_at_ends(rng, RADAR_LAST_Y - RADAR_FIRST_Y, 0);
    panel_x = within_or_at_ends(rng, SCREEN_W_PX - PANEL_W, 0);
    panel_y = within_or_at_ends(rng, SCREEN_H_PX - PANEL_H, 0);
    // Moves the panel next to the radar or over it. The offsets reach from just touching on one
    // side to just touching on the other, and the clamp keeps the panel on the screen.
    if (chance(rng, 30)) {
        panel_x = std::clamp(radar_x + between(rng, -PANEL_W, RADAR_TITLE_W), 0, SCREEN_W_PX - PANEL_W);
        panel_y = std::clamp(radar_y + between(rng, -PANEL_H - RADAR_TITLE_H, RADAR_PX), 0, SCREEN_H_PX - PANEL_H);
    }
    // Positions past the screen's edges exercise the clipping. This comes after the panel was
    // placed by the radar, so that step works from a radar within its limits.
    if (chance(rng, 3))
        radar_x = between(rng, -150, 700), radar_y = between(rng, -150, 600);
    if (chance(rng, 3))
        panel_x = between(rng, -250, 700), panel_y = between(rng, -150, 600);
}

// Everything a frame shows but the cells.
void random_view_state(rng_t &rng)
{
    // The zoom comes first, because the farthest scroll and the size of a selection's cells depend
    // on it. The draw relies on ZOOM_NEAR being the lower of the two values.
    zoom_mode = between(rng, ZOOM_NEAR, ZOOM_FAR);
    view_x = within_or_at_ends(rng, max_view_x(), 3);
    view_y = within_or_at_ends(rng, max_view_y(), 3);
    current_tile = chance(rng, 80) ? between(rng, 0, MAX_TILE_STEP) : between(rng, 0, 65535);
    // The grid is shown in two draws of five. The values 1 and -2 are neither of the named states,
    // and both drawings must treat them alike.
    const int grid_values[] = {GRID_SHOWN, GRID_SHOWN, GRID_HIDDEN, 1, -2};
    grid_flag = grid_values[between(rng, 0, 4)];
    random_selection(rng);
    random_windows(rng);
}

void random_state(rng_t &rng, int objects)
{
    // The map is refilled in about one state of five, so the same cells are usually seen through
    // several views.
    random_view_state(rng);
    if (chance(rng, 20))
        random_map(rng, objects);
}

// Lists the view globals for a failure message. The map's cells are not in it, so repeating a
// state also takes the seed and the state's number.
std::string describe_state()
{
    std::ostringstream os;
    os << "zoom " << zoom_mode << ", origin " << view_x << "," << view_y << ", tile " << current_tile
       << ", grid " << grid_flag << ", selection " << sel_x1 << "," << sel_y1 << " to " << sel_x2 << "," << sel_y2
       << ", radar " << radar_x << "," << radar_y << ", panel " << panel_x << "," << panel_y;
    return os.str();
}

void copy_buffer(std::vector<uint16_t> &px)
{
    px.resize(SCREEN_W_PX * SCREEN_H_PX);
    // Copies line by line through the bitmap's row pointers, which does not assume that the rows
    // follow one another without gaps.
    for (int y = 0; y < SCREEN_H_PX; ++y)
        std::memcpy(&px[y * SCREEN_W_PX], buffer->line[y], SCREEN_W_PX * sizeof(uint16_t));
}

// As the frame loop composes: over whatever the last frame left behind.
void compose_over(int leftover, std::vector<uint16_t> &px)
{
    // A pixel that neither the background clearing nor the frame covers keeps this colour and
    // shows up as a difference from the reference.
    clear_to_color(buffer, leftover);
    // One snapshot serves both calls, so the area cleared and the area drawn are worked out from
    // the same state.
    const frame_view v = frame_view_now();
    clear_frame_background(v);
    draw_frame(v);
    copy_buffer(px);
}

void compose_reference(std::vector<uint16_t> &px)
{
    // Draws into the same buffer as the editor's frame, so that frame must have been copied out
    // before this is called.
    draw_frame_reference();
    copy_buffer(px);
}

std::string first_difference(const std::vector<uint16_t> &fast, const std::vector<uint16_t> &reference)
{
    // The two frames must have the same size and differ somewhere; for equal ones the position
    // would be past the end. It is used in a failed assertion's message, which gtest evaluates on
    // failure. Index SCREEN_W_PX + 3 becomes (3, 1).
    const auto at = std::mismatch(fast.begin(), fast.end(), reference.begin()).first - fast.begin();
    return "(" + std::to_string(at % SCREEN_W_PX) + ", " + std::to_string(at / SCREEN_W_PX) + ") is " +
           std::to_string(fast[at]) + ", reference " + std::to_string(reference[at]);
}

// States per datafile: a fixed seeded set, or for a longer run as many as
// TESSARN_VIEW_STATES asks for, from the seed TESSARN_VIEW_SEED if given.
int env_or(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    // atoi gives 0 for text that is no number, so such a value is taken as 0 and not as the
    // fallback.
    return v ? std::atoi(v) : fallback;
}

struct tile_set {
    const char *name;
    // A function and not a datafile, because the table of rows is made before a fixture has
    // started Allegro. The tiles are then built or looked up when the test runs.
    DATAFILE *(*tiles)();
};

// gtest finds this through the type's own namespace and would print the struct's raw bytes without
// it.
void PrintTo(const tile_set &t, std::ostream *os) { *os << t.name; }

class composition_test : public view_test, public ::testing::WithParamInterface<tile_set> {
protected:
    // The test prepares another set without touching tiles_data, so preparing from that pointer
    // brings the usual images back. A failed ASSERT leaves the test body early, but TearDown still
    // runs.
    void TearDown() override { prepare_tile_images(tiles_data); }
};

TEST_P(composition_test, editor_frame_equals_the_reference_in_random_states)
{
    DATAFILE *tiles = GetParam().tiles();
    prepare_tile_images(tiles);
    const int objects = datafile_objects(tiles);
    // Map and states come from this one generator in a fixed order, so state i depends on the
    // draws before it. Adding or removing a draw changes the states that follow.
    rng_t rng(env_or("TESSARN_VIEW_SEED", 1400));
    random_map(rng, objects);
    const int count = env_or("TESSARN_VIEW_STATES", 2000);
    std::vector<uint16_t> fast, reference;
    for (int i = 0; i < count; ++i) {
        random_state(rng, objects);
        // The leftover colour starts at 1, so it is not black, and a spot left bare cannot pass
        // for cleared background.
        compose_over(between(rng, 1, 0xffff), fast);
        compose_reference(reference);
        // Stops at the first state that differs, since one wrong state often means many.
        ASSERT_TRUE(fast == reference) << "state " << i << ": " << describe_state() << "; first difference at "
                                       << first_difference(fast, reference);
    }
}

// The names are used as they are, and gtest allows letters, digits and underscores in them, hence
// no spaces in these rows.
INSTANTIATE_TEST_SUITE_P(tiles, composition_test,
                         ::testing::Values(tile_set{"flat_test_tiles", flat_tiles},
                                           tile_set{"noise_tiles", noise_tiles}),
                         [](const ::testing::TestParamInfo<tile_set> &info) { return std::string(info.param.name); });

// ---- Levels of any size and layers, flipped cells, the mask colour

// Tiles that meet the mask colour in each way: none of it, some, all of
// it, only where the far copy does not sample, only round the edge; and
// one object that is no bitmap, whose placeholder (magenta itself) is
// drawn whole on every layer.
constexpr int MASKED_TILE_COUNT = 8;
constexpr int MASKED_NOT_A_BITMAP = 4;

DATAFILE *make_masked_tiles()
{
    std::mt19937 rng(28);
    DATAFILE *data = make_test_tiles(MASKED_TILE_COUNT);
    const auto pixel = [&](int n, int x, int y) -> int {
        const int noise = int(rng() & 0xffff) == MASK_COLOUR ? 0 : int(rng() & 0xffff);
        switch (n) {
        case 1: return rng() % 2 ? MASK_COLOUR : noise;
        case 2: return MASK_COLOUR;
        // Mask pixels sit where both coordinates are odd, such as (1, 1) and (3, 1), which is a
        // quarter of the tile.
        case 3: return x % 2 && y % 2 ? MASK_COLOUR : noise;
        case 6: return x == 0 || y == 0 || x == TILE_IMAGE_PX - 1 || y == TILE_IMAGE_PX - 1 ? MASK_COLOUR : noise;
        case 7: return test_tile_colour(n);
        default: return noise;
        }
    };
    for (int n = 0; n < MASKED_TILE_COUNT; ++n) {
        BITMAP *bmp = static_cast<BITMAP *>(data[n].dat);
        for (int y = 0; y < TILE_IMAGE_PX; ++y)
            for (int x = 0; x < TILE_IMAGE_PX; ++x)
                _putpixel16(bmp, x, y, pixel(n, x, y));
    }
    data[MASKED_NOT_A_BITMAP].type = DAT_DATA;
    return data;
}

DATAFILE *masked_tiles()
{
    static DATAFILE *masked = make_masked_tiles();
    return masked;
}

// Pairs a tile number with the cover expected of its near picture and of its far one.
struct cover_case {
    const char *name;
    int tile;
    tile_cover near, far;
};
NAMED_ROW_PRINTER(cover_case)

class tile_covers : public ::testing::TestWithParam<cover_case> {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        prepare_tile_images(masked_tiles());
    }
    // These tests leave tiles_data alone, so it still names the usual set to go back to.
    void TearDown() override { prepare_tile_images(tiles_data); }
};

// Each zoom's picture is known for what it is: a far copy can miss the
// mask pixels its tile has.
TEST_P(tile_covers, are_what_each_zooms_picture_holds)
{
    const cover_case &c = GetParam();
    EXPECT_EQ(near_tile_cover(c.tile), c.near);
    EXPECT_EQ(far_tile_cover(c.tile), c.far);
}

// Tile 3 is the row where the zooms differ: its mask pixels all fall between those the far copy
// takes. Drawing can thus treat the far picture as opaque while the near one still lets lower
// layers through.
INSTANTIATE_TEST_SUITE_P(tiles, tile_covers, ::testing::Values(
    cover_case{"no mask colour", 0, tile_cover::opaque, tile_cover::opaque},
    cover_case{"half of it the mask colour", 1, tile_cover::mixed, tile_cover::mixed},
    cover_case{"all of it", 2, tile_cover::clear, tile_cover::clear},
    cover_case{"only between the far copy's pixels", 3, tile_cover::mixed, tile_cover::opaque},
    cover_case{"the placeholder, magenta itself", MASKED_NOT_A_BITMAP, tile_cover::opaque, tile_cover::opaque},
    cover_case{"a rim of it", 6, tile_cover::mixed, tile_cover::mixed},
    cover_case{"a number past the set", 60000, tile_cover::opaque, tile_cover::opaque}),
    row_name());

struct level_shape_case {
    const char *name;
    int width, height, layers;
    DATAFILE *(*tiles)();
};
NAMED_ROW_PRINTER(level_shape_case)

class layered_composition : public view_test, public ::testing::WithParamInterface<level_shape_case> {
protected:
    // view_test's SetUp fills MAP_CELLS cells of the current level, so the plain level has to be
    // back before the next test. The layer index goes back to 0 with it, as an index from an
    // eight-layer level would not fit.
    void TearDown() override
    {
        prepare_tile_images(tiles_data);
        current_level() = plain_start_level();
        current_layer = 0;
        brush_flips = 0;
        brush_erases = false;
    }
};

// The flips are the cell's top three bits. A draw of 5, for instance, sets bits 31 and 29; 0 is
// left to the 70 percent of cells without flips.
cell_t random_flips(rng_t &rng) { return chance(rng, 70) ? 0 : cell_t(between(rng, 1, 7)) << 29; }

// The first layer mostly full, the ones above mostly empty, some cells flipped.
cell_t random_cell(rng_t &rng, int layer, int objects)
{
    // Upper layers are empty in 55 percent of their cells, so that the layers below show through
    // and the order of drawing matters.
    if (chance(rng, layer == 0 ? 5 : 55))
        return CELL_EMPTY;
    const int tile = chance(rng, 5) ? between(rng, objects, 65535) : between(rng, 0, objects - 1);
    return tile_cell(tile) | random_flips(rng);
}

void random_layers(rng_t &rng, level &lv, int objects)
{
    for (int layer = 0; layer < int(lv.layers.size()); ++layer)
        for (cell_t &c : lv.layers[layer].cells)
            c = random_cell(rng, layer, objects);
    // The cells were written straight into the layers, so the level has to be told. The other
    // places here that edit a level directly end in the same way.
    level_rebuilt(lv);
}

// The view and windows anywhere, a layer or two hidden now and then, and
// the brush in any state.
void random_layered_state(rng_t &rng, level &lv, int objects)
{
    // The scroll limits come from the current level, so lv must be that level and already have its
    // size.
    random_view_state(rng);
    for (tile_layer &layer : lv.layers)
        layer.hidden = chance(rng, 15);
    current_layer = between(rng, 0, int(lv.layers.size()) - 1);
    brush_flips = random_flips(rng);
    brush_erases = chance(rng, 15);
    // Changes at most 40 cells from one state to the next. Refilling the largest level, two layers
    // of 1000 by 1000, would mean two million cells for a state.
    for (int i = between(rng, 0, 40); i > 0; --i) {
        const int layer = between(rng, 0, int(lv.layers.size()) - 1);
        lv.layers[layer].cells[between(rng, 0, int(layer_cells(lv)) - 1)] = random_cell(rng, layer, objects);
    }
    level_rebuilt(lv);
}

TEST_P(layered_composition, editor_frame_equals_the_reference_in_random_states)
{
    const level_shape_case &c = GetParam();
    DATAFILE *tiles = c.tiles();
    prepare_tile_images(tiles);
    const int objects = datafile_objects(tiles);
    rng_t rng(env_or("TESSARN_VIEW_SEED", 2800));
    // A reference to the global level, so the assignment below replaces the level that both
    // drawings read.
    level &lv = current_level();
    lv = make_level(c.width, c.height, c.layers);
    random_layers(rng, lv, objects);
    // Runs a tenth of the states that the plain composition test does, 200 by default. A requested
    // number below 10 comes to none.
    const int count = env_or("TESSARN_VIEW_STATES", 2000) / 10;
    std::vector<uint16_t> fast, reference;
    for (int i = 0; i < count; ++i) {
        random_layered_state(rng, lv, objects);
        compose_over(between(rng, 1, 0xffff), fast);
        compose_reference(reference);
        ASSERT_TRUE(fast == reference) << "state " << i << ": " << describe_state() << ", layer " << current_layer
                                       << ", flips " << (brush_flips >> 29) << (brush_erases ? ", erasing" : "")
                                       << "; first difference at " << first_difference(fast, reference);
    }
}

// The sizes lie below, at and above the plain 100 by 100, also in one direction alone. A room of 7
// by 5 cells covers at most 280 by 200 pixels, which leaves much of the frame to the background.
INSTANTIATE_TEST_SUITE_P(levels, layered_composition, ::testing::Values(
    level_shape_case{"one cell", 1, 1, 1, masked_tiles},
    level_shape_case{"a room smaller than the view, two layers", 7, 5, 2, masked_tiles},
    level_shape_case{"40 x 30 of three layers", 40, 30, 3, masked_tiles},
    level_shape_case{"40 x 30 of three layers of noise", 40, 30, 3, noise_tiles},
    level_shape_case{"the plain size with eight layers", 100, 100, 8, masked_tiles},
    level_shape_case{"400 x 30, four layers", 400, 30, 4, masked_tiles},
    level_shape_case{"30 x 400 of flat tiles", 30, 400, 2, flat_tiles},
    level_shape_case{"150 x 101", 150, 101, 2, masked_tiles},
    level_shape_case{"1000 x 1000", 1000, 1000, 2, masked_tiles}),
    row_name());

// ---- The objects' outlines

struct objects_case {
    // least_drawn is a lower bound and not an exact count, because an outline pixel over the same
    // colour shows no change. It is 0 where nothing has to be visible.
    const char *name;
    std::vector<level_object> objects;
    int least_drawn;  // pixels of the outline colour at least
};
NAMED_ROW_PRINTER(objects_case)

level_object shape(object_shape kind, double x, double y, double w, double h, double rotation = 0,
                   std::vector<object_point> points = {})
{
    level_object o;
    // The name is not empty, so the drawing of names meets the same odd places as the outlines.
    o.name = "thing";
    o.shape = kind;
    o.x = x, o.y = y, o.width = w, o.height = h, o.rotation = rotation;
    o.points = std::move(points);
    return o;
}

class object_outlines : public view_test, public ::testing::WithParamInterface<objects_case> {
protected:
    void TearDown() override
    {
        current_level() = plain_start_level();
        objects_shown = false;
    }
};

// The objects add their outlines and names to the frame and change no
// other pixel, wherever they lie, however odd their numbers.
TEST_P(object_outlines, add_only_outlines_and_names)
{
    const objects_case &c = GetParam();
    // Grid and highlight are mixed in by XOR and could turn an outline pixel into some third
    // colour, which would be counted as a fault below.
    sel_x1 = NO_SELECTION, grid_flag = GRID_HIDDEN;
    object_layer layer;
    layer.objects = c.objects;
    current_level().object_layers = {layer};
    level_rebuilt(current_level());
    objects_shown = false;
    const frame without = compose();
    objects_shown = true;
    const frame with = compose();
    int drawn = 0, other = 0;
    // A changed pixel may take the outline colour or black and nothing else. Unchanged pixels are
    // skipped, whatever their colour.
    for (size_t i = 0; i < with.px.size(); ++i) {
        if (with.px[i] == without.px[i])
            continue;
        drawn += with.px[i] == OBJECT_COLOUR;
        other += with.px[i] != OBJECT_COLOUR && with.px[i] != BLACK;
    }
    EXPECT_GE(drawn, c.least_drawn);
    EXPECT_EQ(other, 0);
}

// Comparisons with NaN are false, so a check for being too far out lets it pass. 1e300 is a valid
// double, but converting it to an integer is undefined, so both must be caught before pixel
// positions are made.
const double NOT_A_NUMBER = std::nan(""), HUGE_PLACE = 1e300;

INSTANTIATE_TEST_SUITE_P(objects, object_outlines, ::testing::Values(
    objects_case{"every shape", {shape(object_shape::rectangle, 400, 300, 80, 40),
                                 shape(object_shape::ellipse, 600, 300, 80, 40, 30),
                                 shape(object_shape::point, 800, 500, 0, 0),
                                 shape(object_shape::polygon, 300, 600, 0, 0, 0, {{0, 0}, {90, 10}, {40, 70}}),
                                 shape(object_shape::polyline, 700, 700, 0, 0, 45, {{0, 0}, {90, 10}, {40, 70}})},
                 200},
    objects_case{"far past every edge", {shape(object_shape::rectangle, -1e6, -1e6, 10, 10),
                                         shape(object_shape::rectangle, 1e7, 3e6, 10, 10)}, 0},
    objects_case{"across the whole frame and beyond", {shape(object_shape::rectangle, -1e6, -1e6, 3e6, 3e6, 10)}, 0},
    objects_case{"numbers of no place", {shape(object_shape::rectangle, NOT_A_NUMBER, 10, 10, 10),
                                         shape(object_shape::ellipse, HUGE_PLACE, -HUGE_PLACE, HUGE_PLACE, 1),
                                         shape(object_shape::point, 100, 100, 0, 0, HUGE_PLACE),
                                         shape(object_shape::polygon, 100, 100, 0, 0, NOT_A_NUMBER, {{1, 2}, {3, 4}})},
                 0}),
    row_name());

// ---------------------------------------------------------------- frame sources

struct source_case {
    const char *name;
    // The lambdas capture nothing and so convert to a plain function pointer; they work on the
    // globals.
    void (*change)();  // one thing a frame is drawn from, changed
};
NAMED_ROW_PRINTER(source_case)

class FrameSources : public ::testing::TestWithParam<source_case> {
protected:
    void SetUp() override { start_allegro_without_display(); }
    // Some rows assign a fixed value, such as brush_terrain = 0. They change something only if the
    // value was different before, so it is put back here after each row.
    void TearDown() override
    {
        start_readout_pass();
        show_readout_message("");
        palette_left = 0;
        tiles_sheet_columns = 0;
        current_layer = 0;  // the plain level has one
        brush_terrain = NO_TERRAIN;
        palette_terrains = false;
        terrain_page = 0;
        end_brush_patterns();
        palette_dragging = false;
        object_drag = object_drag_view{};
    }
};

// A stamp of two cells, tiles 3 and 4.
stamp two_cell_stamp()
{
    // The number of cells has to be width times height, here 2 * 1.
    stamp s;
    s.width = 2, s.height = 1, s.cells = {3, 4};
    return s;
}

// An idle pass keeps the last frame only while nothing it is drawn from
// changed, so every source must count.
TEST_P(FrameSources, EachChangeIsSeenAndNothingElseIs)
{
    const frame_view before = frame_view_now();
    // Two snapshots of the same state must be equal. Otherwise the inequality below would hold
    // without the change having been noticed.
    EXPECT_TRUE(same_frame(before, frame_view_now())) << "nothing changed";
    GetParam().change();
    const frame_view after = frame_view_now();
    EXPECT_FALSE(same_frame(before, after));
    // A change may ask for one new frame but not for one on each pass, so the state after it must
    // be stable again.
    EXPECT_TRUE(same_frame(after, frame_view_now())) << "the change stands";
}

// This fixture sets no starting view, so many rows flip a bit, count up or toggle, which gives a
// new value from whatever was there. The map cell is the last of the plain level: it counts even
// outside the view, because the radar shows it. The last row prepares the same datafile again,
// which must count as a new set.
INSTANTIATE_TEST_SUITE_P(rows, FrameSources, ::testing::Values(
    source_case{"a map cell", [] { put_tile(99, 99, map_tile(99, 99) ^ 1); }},
    source_case{"the view's column", [] { view_x ^= 1; }},
    source_case{"the view's row", [] { view_y ^= 1; }},
    source_case{"the zoom", [] { zoom_mode ^= 1; }},
    source_case{"the grid", [] { grid_flag = grid_flag == GRID_SHOWN ? GRID_HIDDEN : GRID_SHOWN; }},
    source_case{"the selection's first column", [] { sel_x1 = int16_t(sel_x1 + 1); }},
    source_case{"the selection's last row", [] { sel_y2 = int16_t(sel_y2 + 1); }},
    source_case{"the panel", [] { panel_x ^= 1; }},
    source_case{"the radar", [] { radar_y ^= 1; }},
    source_case{"the current tile", [] { ++current_tile; }},
    source_case{"the brush's flips", [] { brush_flips ^= FLIP_V; }},
    source_case{"the eraser", [] { brush_erases = !brush_erases; }},
    source_case{"the current layer", [] { current_layer ^= 1; }},
    source_case{"the objects' switch", [] { objects_shown = !objects_shown; }},
    source_case{"the terrain in hand", [] { brush_terrain = 0; }},
    source_case{"a stamp in hand", [] { brush_stamp = two_cell_stamp(); }},
    source_case{"a random set", [] { toggle_random_tile(brush_random, 5, 1); }},
    source_case{"a drag in the palette", [] { palette_dragging = true, palette_drag_to = {2, 1}; }},
    source_case{"an object drawn by hand", [] { object_drag = {1, 0, -1, -1, 10, 10, 50, 40}; }},
    source_case{"the palette's terrains", [] { palette_terrains = !palette_terrains; }},
    source_case{"the terrains' page", [] { ++terrain_page; }},
    source_case{"the palette opened", [] { palette_shown = !palette_shown; }},
    source_case{"the palette's page", [] { ++palette_page; }},
    source_case{"the tile under the pointer in the palette", [] { ++palette_hover; }},
    source_case{"the palette's first column", [] { ++palette_left; }},
    source_case{"the sheet's columns", [] { tiles_sheet_columns = tiles_sheet_columns == 40 ? 20 : 40; }},
    source_case{"a readout drawn into the frame", [] { show_readout_cell({4, 5}); }},
    source_case{"a readout message", [] { show_readout_message("tile.dat refused"); }},
    source_case{"a notice", [] { show_notice("MAP SAVED"); }},
    source_case{"a notice of the same text again", [] { show_notice("MAP SAVED"), show_notice("MAP SAVED"); }},
    source_case{"another tile set", [] { prepare_tile_images(tiles_data); }}),
    row_name());

// What the readout line already holds, changed: another message in place
// of the one shown, a second cell printed in the pass; the same cell
// printed again draws nothing new.
TEST(FrameSourcesReadout, AChangeToALineAlreadyShownIsSeen)
{
    show_readout_message("tile.dat: refused");
    frame_view before = frame_view_now();
    show_readout_message("tile.dat: short");
    EXPECT_FALSE(same_frame(before, frame_view_now())) << "another message";
    // Takes the message away, so that the second half starts with the readout's cells alone.
    show_readout_message("");

    start_readout_pass();
    show_readout_cell({4, 5});
    // Taken again after the first cell was shown, so that the repeated cell is compared with a
    // line that already holds it.
    before = frame_view_now();
    show_readout_cell({4, 5});
    EXPECT_TRUE(same_frame(before, frame_view_now())) << "the same cell again";
    show_readout_cell({6, 7});
    EXPECT_FALSE(same_frame(before, frame_view_now())) << "a second cell";
    // Starts a fresh pass, so the two cells do not stay in the readout for later tests.
    start_readout_pass();
}

}  // namespace
