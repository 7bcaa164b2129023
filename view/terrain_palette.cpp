/*
 * Draws the terrain page into the shared buffer from a frame_view, which supplies the page, the
 * terrain in hand and the one under the pointer. The buffer is cleared first, then come the rows,
 * the two frames and the caption, later drawing lying over earlier. Rows and frames both take
 * their corners from terrain_slot, so a frame lands on the row it belongs to. With an empty list
 * only the help text is drawn.
 */
#include "view/terrain_palette.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "view/buffer_rows.h"
#include "view/terrain_page.h"
#include "view/tile_image.h"
#include "view/tile_terrains.h"

constexpr int NAME_CHARS = (TERRAIN_COLUMN_SLOTS - 1) * PALETTE_PITCH_PX / FONT_PX - 1;  // of a row's text, to its column's end
constexpr int CAPTION_NAME_CHARS = 16;  // of each name the caption gives
constexpr int NONE_TEXT_Y = 200;        // the first line told when there is no terrain

static void put_far_tile(int tile, slot_corner s)
{
    // Copied without masking, so pixels of the mask colour reach the buffer too.
    const uint16_t *pixels = far_tile_pixels(tile);
    for (int r = 0; r < HALF_TILE_PX; ++r)
        std::memcpy(buffer_row(s.y + PALETTE_INSET_PX + r) + s.x + PALETTE_INSET_PX, pixels + r * HALF_TILE_PX,
                    HALF_TILE_PX * sizeof(uint16_t));
}

static void draw_row(const listed_terrain &t, slot_corner s)
{
    // A negative shown_tile leaves the slot black from the clearing.
    if (t.shown_tile >= 0)
        put_far_tile(t.shown_tile, s);
    const std::string text = t.set_name.empty() ? t.name : t.name + " (" + t.set_name + ")";
    textout(buffer, font, name_on_one_line(text, NAME_CHARS).c_str(), s.x + PALETTE_PITCH_PX + TERRAIN_NAME_GAP_PX,
            s.y + (PALETTE_PITCH_PX - FONT_PX) / 2, LIGHT_TEXT);
}

// A ring `inset` pixels into the slot of listed terrain n, `width` pixels wide, if the page shows it.
static void frame_row(const frame_view &v, int n, int inset, int width, int colour)
{
    // The sign is tested first because terrain_page_of takes a negative number for page 0.
    if (n < 0 || terrain_page_of(n) != v.palette.terrain_page)
        return;
    const slot_corner s = terrain_slot(n % TERRAINS_A_PAGE);
    // Each step draws a one-pixel rectangle one pixel further in: inset 1 and width 1 give just
    // the second ring from the edge.
    for (int i = inset; i < inset + width; ++i)
        rect(buffer, s.x + i, s.y + i, s.x + PALETTE_PITCH_PX - 1 - i, s.y + PALETTE_PITCH_PX - 1 - i, colour);
}

static std::string caption_name(int n)
{
    const listed_terrain *t = terrain_listed(n);
    return t ? name_on_one_line(t->name, CAPTION_NAME_CHARS) : "tile";
}

static void print_caption(const frame_view &v, int count)
{
    std::string text = "terrains page " + std::to_string(v.palette.terrain_page + 1) + "/" +
                       std::to_string(terrain_page_count(count)) + "   W: tiles   current " +
                       caption_name(v.brush_terrain);
    if (v.palette.hover >= 0)
        text += "   pointer " + caption_name(v.palette.hover);
    textout(buffer, font, text.c_str(), PALETTE_CAPTION_X, PALETTE_CAPTION_Y, LIGHT_TEXT);
}

static void tell_none()
{
    const char *lines[] = {"The tiles drawn with have no terrain set.",
                           "tessarn-map tiles import of a Tiled tileset keeps its terrain sets.", "W: the tiles"};
    int y = NONE_TEXT_Y;
    for (const char *line : lines) {
        textout_centre(buffer, font, line, SCREEN_W_PX / 2, y, LIGHT_TEXT);
        y += 2 * FONT_PX;
    }
}

void draw_terrain_palette(const frame_view &v)
{
    clear_to_color(buffer, BLACK);
    const std::vector<listed_terrain> &list = listed_terrains();
    const int count = int(list.size());
    if (count == 0) {
        tell_none();
        return;
    }
    const int first = v.palette.terrain_page * TERRAINS_A_PAGE;
    // The second test ends a last page that is not full.
    for (int row = 0; row < TERRAINS_A_PAGE && first + row < count; ++row)
        draw_row(list[first + row], terrain_slot(row));
    frame_row(v, v.brush_terrain, 0, PALETTE_INSET_PX, LIGHT_TEXT);
    // Drawn second, so it stays visible over the light frame when both are the same terrain.
    frame_row(v, v.palette.hover, 1, 1, PALETTE_HOVER_COLOUR);
    print_caption(v, count);
}
