/*
 * Draws the chooser's visible rows from the list the view points to, and maps a pixel back to a
 * list index with the same row constants, so clicks and drawing agree. Names and folder are
 * escaped first and then cut to the width, since escaping can lengthen them. The pictures are
 * written straight into the buffer's rows, while text and frames go through the library.
 */
#include "view/level_chooser.h"

#include <algorithm>
#include <string>

#include "io/printable_text.h"
#include "map/level_choices.h"
#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/tile_colours.h"

namespace {

constexpr int PICTURE_X = CHOOSER_LEFT + 4;      // the picture's corner in its row
constexpr int PICTURE_DY = (CHOOSER_ROW_PX - LEVEL_PICTURE_PX) / 2;
constexpr int TEXT_X = PICTURE_X + LEVEL_PICTURE_PX + 12;
constexpr int NAME_DY = 12;                      // the name's line in its row
constexpr int SIZE_DY = 26;                      // the size's line
constexpr int TEXT_CHARS = (SCREEN_W_PX - TEXT_X - FONT_PX) / FONT_PX;

std::string fitted(const std::string &text, int chars)
{
    // The dots count towards the limit: 12 characters cut to 10 keep the first 7. The limit must
    // be at least 3.
    return int(text.size()) <= chars ? text : text.substr(0, size_t(chars - 3)) + "...";
}

// Each sample one pixel, in the colour of its tile; no tile is black.
void draw_picture(const level_picture &p, int x, int y)
{
    // A picture smaller than the square is centred in it. Nothing clips the writes below, so it
    // must lie wholly inside the buffer.
    const int left = x + (LEVEL_PICTURE_PX - p.w) / 2, top = y + (LEVEL_PICTURE_PX - p.h) / 2;
    for (int py = 0; py < p.h; ++py) {
        uint16_t *row = buffer_row(top + py);
        for (int px = 0; px < p.w; ++px) {
            const uint32_t tile = p.tiles[size_t(py) * size_t(p.w) + size_t(px)];
            row[left + px] = tile == PICTURE_NOTHING ? uint16_t(BLACK) : tile_colour(int(tile));
        }
    }
}

std::string size_text(const folder_level &l)
{
    return std::to_string(l.width) + " x " + std::to_string(l.height) + ", " + std::to_string(l.layers) +
           (l.layers == 1 ? " layer" : " layers");
}

// Open and unsaved are independent, as a level changed earlier in the run need not be the one open
// now. The leading spaces set the note off from the size.
std::string state_text(const level_choice &c)
{
    if (c.open_now)
        return c.unsaved ? "  (open now, changed)" : "  (open now)";
    return c.unsaved ? "  (changed in this run, not saved)" : "";
}

void draw_row(const level_choice &c, int top, bool picked)
{
    // The frame ends 50 pixels below the row's top, which leaves one free pixel line before the
    // next row at 52.
    if (picked)
        rect(buffer, CHOOSER_LEFT, top, CHOOSER_RIGHT, top + CHOOSER_ROW_PX - 2, OVERLAY_HEADING_COLOUR);
    draw_picture(c.level.picture, PICTURE_X, top + PICTURE_DY);
    const std::string name = fitted(escaped(c.level.name), TEXT_CHARS);
    textout(buffer, font, name.c_str(), TEXT_X, top + NAME_DY, picked ? OVERLAY_HEADING_COLOUR : LIGHT_TEXT);
    const std::string about = fitted(size_text(c.level) + state_text(c), TEXT_CHARS);
    textout(buffer, font, about.c_str(), TEXT_X, top + SIZE_DY, OVERLAY_DIM_TEXT);
}

std::string title_of(const level_choices &c)
{
    return fitted("Open a level in " + (c.where.empty() ? std::string("the current folder") : escaped(c.where)),
                  SCREEN_W_PX / FONT_PX - 2);
}

}  // namespace

int chooser_row_at(int x, int y, int first, int count)
{
    // Rows above the list must be refused before the division, which rounds towards zero: y = 10
    // would give -8 / 52 = 0, the first row.
    if (x < CHOOSER_LEFT || x > CHOOSER_RIGHT || y < CHOOSER_TOP)
        return -1;
    const int row = (y - CHOOSER_TOP) / CHOOSER_ROW_PX;
    const int index = first + row;
    // With first 3, y = 125 gives row 107 / 52 = 2 and index 5, if the list has that many. The
    // footer falls past the last row.
    return row < CHOOSER_ROWS && index < count ? index : -1;
}

void draw_level_chooser(const frame_view &v)
{
    clear_to_color(buffer, BLACK);
    if (!v.chooser.choices)
        return;
    const level_choices &c = *v.chooser.choices;
    const int count = int(c.levels.size());
    textout(buffer, font, title_of(c).c_str(), CHOOSER_LEFT + 4, 4, LIGHT_TEXT);
    // Stops at the end of a short list; first must not be negative, as the index is used as it is.
    for (int row = 0; row < CHOOSER_ROWS && v.chooser.first + row < count; ++row) {
        const int index = v.chooser.first + row;
        draw_row(c.levels[size_t(index)], CHOOSER_TOP + row * CHOOSER_ROW_PX, index == v.chooser.selected);
    }
    // The smaller of the two makes an empty list read 0/0 instead of 1/0.
    const std::string footer = std::to_string(std::min(count, int(v.chooser.selected) + 1)) + "/" +
                               std::to_string(count) + (c.cut_short ? " (not every file looked at)" : "") +
                               "   Enter or a click opens, Esc closes";
    textout(buffer, font, footer.c_str(), CHOOSER_LEFT + 4, CHOOSER_FOOTER_Y, OVERLAY_DIM_TEXT);
}
