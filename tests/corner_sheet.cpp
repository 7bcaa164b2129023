/*
 * Builds a 16-tile corner set in memory and writes it out as a .tsx with its PNG. Both the Wang
 * ids and the pixels reach corners_of through terrain_at, so the text and the picture agree on
 * every tile. The sizes and the two hex colours in the .tsx text are literals, and must be changed
 * together with the constants and colour_of.
 */
#include "tests/corner_sheet.h"

#include <fstream>
#include <vector>

namespace corner_sheet {

constexpr int SHUFFLE = 7;  // coprime with 16: tile n has the corners of bits n * 7 mod 16

int corners_of(int tile) { return tile * SHUFFLE % TILES; }

// Searches for the inverse of corners_of. Each value 0 to 15 has exactly one tile, for instance
// corners 1 gives tile 7, as 49 mod 16 is 1; a value outside that range gives -1.
int tile_with(int corners)
{
    for (int n = 0; n < TILES; ++n)
        if (corners_of(n) == corners)
            return n;
    return -1;
}

static int terrain_at(int tile, int bit) { return corners_of(tile) & bit ? STONE : GRASS; }

std::string wang_id(int tile)
{
    // Corners stand at the odd places of the id and edges, unused here, are 0. Tile 1 has corners
    // 7 (TL, TR, BR), so its id is "0,2,0,2,0,1,0,2".
    auto t = [&](int bit) { return std::to_string(terrain_at(tile, bit)); };
    return "0," + t(TR) + ",0," + t(BR) + ",0," + t(BL) + ",0," + t(TL);
}

rgb colour_of(int terrain) { return terrain == STONE ? rgb{132, 130, 132} : rgb{33, 162, 66}; }

uint16_t colour_565(int terrain)
{
    const rgb c = colour_of(terrain);
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

static std::vector<uint8_t> picture_pixels()
{
    const int w = COLUMNS * TILE_PX, h = TILES / COLUMNS * TILE_PX, half = TILE_PX / 2;
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel (50, 90) lies in tile 2 * 4 + 1 = 9, at (10, 10) inside it, so it takes the
            // top-left corner's terrain.
            const int tile = y / TILE_PX * COLUMNS + x / TILE_PX, qx = x % TILE_PX, qy = y % TILE_PX;
            const int bit = qy < half ? (qx < half ? TL : TR) : (qx < half ? BL : BR);
            const rgb c = colour_of(terrain_at(tile, bit));
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    return px;
}

static std::string tsx_text()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"corners\" tilewidth=\"40\" "
                       "tileheight=\"40\" tilecount=\"16\" columns=\"4\">\n"
                       " <image source=\"corners.png\" width=\"160\" height=\"160\"/>\n"
                       " <tile id=\"5\" probability=\"0.5\"/>\n"
                       " <wangsets>\n"
                       "  <wangset name=\"ground\" type=\"corner\" tile=\"-1\">\n"
                       "   <wangcolor name=\"grass\" color=\"#21a242\" tile=\"" +
                       std::to_string(tile_with(0)) +
                       "\" probability=\"1\"/>\n"
                       "   <wangcolor name=\"stone\" color=\"#848284\" tile=\"-1\" probability=\"1\"/>\n";
    for (int n = 0; n < TILES; ++n)
        text += "   <wangtile tileid=\"" + std::to_string(n) + "\" wangid=\"" + wang_id(n) + "\"/>\n";
    return text + "  </wangset>\n </wangsets>\n</tileset>\n";
}

bool write_files(const std::string &dir)
{
    std::ofstream tsx(dir + "/corners.tsx", std::ios::binary);
    tsx << tsx_text();
    // Closed before good() is asked, so that a failed flush counts as a failure too.
    tsx.close();
    return tsx.good() && write_png_rgba(dir + "/corners.png", COLUMNS * TILE_PX, TILES / COLUMNS * TILE_PX,
                                        picture_pixels());
}

}  // namespace corner_sheet
