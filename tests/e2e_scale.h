// What the enlarged-picture tests share: the map they start on, and the
// checks of a picture read back from the screen at its full size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace e2e_scale {

constexpr int FRAME_W = 640, FRAME_H = 480;
constexpr int RADAR_X = 0, RADAR_Y = 120;  // radar image at start-up
constexpr char MAP_NAME[] = "level.map";

// Cells that all differ, so a radar read at the wrong pixels cannot match.
std::vector<uint16_t> start_cells();
// The run on start_cells(), with these options before the map's name.
e2e::run_options scaled_run(std::vector<std::string> args, int picture_scale, bool windowed);
// Every n x n block of the area, from its top-left, holds one colour.
bool every_pixel_a_block(const e2e::area_image &area, int n);
// The radar shows these cells, with the far zoom's view at (vx, vy) outlined in its colour.
bool radar_shows(const e2e::screen_image &shot, std::vector<uint16_t> cells, int vx, int vy);

}  // namespace e2e_scale
