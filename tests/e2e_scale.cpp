/*
 * Builds the run and checks the screenshots for tests of an enlarged picture. The map given to the
 * run and the radar's expected cells come from the same cell list, so a test can replay an edit on
 * its copy and compare again.
 */
#include "tests/e2e_scale.h"

#include "tests/map_fixtures.h"

namespace e2e_scale {

namespace {
constexpr int MAP_SIDE = 100;
constexpr uint16_t FRAME = 100;                 // the view rectangle's colour
constexpr int FAR_COLS = 31, FAR_ROWS = 21;     // cells the far zoom shows
}  // namespace

std::vector<uint16_t> start_cells()
{
    std::vector<uint16_t> cells(MAP_SIDE * MAP_SIDE);
    // Values run from 200 to 10199, which fits 16 bits without wrapping.
    for (int i = 0; i < MAP_SIDE * MAP_SIDE; ++i)
        cells[i] = uint16_t(200 + i);  // clear of the frame colour 100
    return cells;
}

e2e::run_options scaled_run(std::vector<std::string> args, int picture_scale, bool windowed)
{
    e2e::run_options options;
    options.files = {{MAP_NAME, record_bytes(start_cells())}};
    options.args = std::move(args);
    options.args.push_back(MAP_NAME);
    options.picture_scale = picture_scale;
    options.windowed = windowed;
    return options;
}

bool every_pixel_a_block(const e2e::area_image &area, int n)
{
    // An empty area would otherwise pass without one comparison.
    if (area.w == 0)
        return false;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            if (area.at(x, y) != area.at(x - x % n, y - y % n))
                return false;
    return true;
}

bool radar_shows(const e2e::screen_image &shot, std::vector<uint16_t> cells, int vx, int vy)
{
    // Both corners are inclusive, and the outline must stay on the map: vx up to 69, vy up to 79.
    const int x1 = vx + FAR_COLS - 1, y1 = vy + FAR_ROWS - 1;
    for (int x = vx; x <= x1; ++x)
        for (int y = vy; y <= y1; ++y)
            if (x == vx || x == x1 || y == vy || y == y1)
                cells[x * MAP_SIDE + y] = FRAME;
    return shot.radar_cells(RADAR_X, RADAR_Y) == cells;
}

}  // namespace e2e_scale
