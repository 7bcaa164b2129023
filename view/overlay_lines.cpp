/*
 * Builds the text of the bottom line and draws it straight into buffer, at most one line a frame,
 * with the offer taking precedence over the cell line. The cell line is joined from place, tile,
 * flips, layer and level size, and cut to the strip's length only when drawn.
 */
#include "view/overlay_lines.h"

#include <algorithm>

#include "view/frame_state.h"

namespace {

std::string flips_text(cell_t cell)
{
    std::string flips;
    if (cell & FLIP_H)
        flips += 'H';
    if (cell & FLIP_V)
        flips += 'V';
    if (cell & FLIP_D)
        flips += 'D';
    return flips.empty() ? "" : " flipped " + flips;
}

std::string size_text(const level &lv)
{
    return "level " + std::to_string(lv.width) + " x " + std::to_string(lv.height);
}

std::string cell_text(const level &lv, int layer, cell_pos at)
{
    const std::string place = "cell " + std::to_string(at.x) + "," + std::to_string(at.y);
    // Tested before level_cell, so that is asked only for cells within the level.
    if (!cell_in_level(lv, at))
        return place + "  outside the level";
    const cell_t cell = level_cell(lv, layer, at);
    const std::string tile = cell_empty(cell) ? "empty" : "tile " + std::to_string(tile_of(cell)) + flips_text(cell);
    // Layers count from 0 here and from 1 in the text: layer 0 of 3 reads "layer 1/3".
    return place + "  " + tile + "  layer " + std::to_string(layer + 1) + "/" + std::to_string(lv.layers.size()) +
           (lv.layers[size_t(layer)].hidden ? " hidden" : "");
}

void draw_strip_line(const std::string &text, int colour)
{
    // Cleared first, since textout leaves old pixels around the letters; the strip is FONT_PX + 2
    // rows high.
    rectfill(buffer, 0, OVERLAY_LINE_Y, SCREEN_W_PX - 1, OVERLAY_LINE_Y + FONT_PX + 1, BLACK);
    textout(buffer, font, text.substr(0, size_t(OVERLAY_LINE_CHARS)).c_str(), 0, OVERLAY_LINE_Y + 1, colour);
}

}  // namespace

std::string cell_line_text(const frame_view &v)
{
    const level &lv = *v.lv;
    // An out-of-range layer becomes the nearest one; the level must have at least one.
    const int layer = std::clamp(int(v.cell_line.layer), 0, int(lv.layers.size()) - 1);
    const std::string cell = v.cell_line.over_map ? cell_text(lv, layer, v.cell_line.at) : "off the map";
    return cell + "  " + size_text(lv);
}

void draw_overlay_lines(const frame_view &v)
{
    if (v.offer.shown)
        draw_strip_line(v.offer.line, OVERLAY_HEADING_COLOUR);
    else if (v.cell_line.shown)
        draw_strip_line(cell_line_text(v), LIGHT_TEXT);
}
