/*
 * Reads a TSX tileset file into a tsx_tileset: its name, the grid that cuts its image into tiles,
 * the image source with an optional transparent colour, and its terrains. read_tsx loads the file
 * under a size limit, parses it and resets the result before read_tileset fills it. The helpers
 * report only what is wrong, and read_tsx puts the path in front.
 */
#include "tools/tessarn_map/tsx_read.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "io/printable_text.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/whole_number.h"

constexpr size_t TSX_MAX_BYTES = 16 << 20;  // a tileset file with every tile's properties stays far below
constexpr int KEY_DIGITS = 6;               // "ff00ff", optionally after a '#'

// A number of pixels from lo to hi; a bad one is quoted as the file holds it.
static bool int_attribute(const tinyxml2::XMLElement *e, const char *name, int lo, int hi, bool required, int &value,
                          std::string &error)
{
    const char *text = e->Attribute(name);
    long long whole = 0;
    // An absent optional attribute leaves value untouched, so margin and spacing keep what a fresh
    // tsx_tileset gives them.
    if (!text && !required)
        return true;
    if (!text) {
        error = std::string("<") + e->Name() + "> needs " + name + " as a whole number of pixels";
        return false;
    }
    if (!parse_whole(text, lo, hi, whole)) {
        error = std::string(name) + " \"" + shown(text) + "\" is not a number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    // The cast loses nothing, as lo and hi are ints themselves.
    value = int(whole);
    return true;
}

// Tiled writes the transparent colour as six hex digits, "#" before them or not.
static bool key_colour(const char *text, tile_grid &grid)
{
    // An empty text is fine here: its first char is the terminator, hex stays empty and the length
    // test refuses it.
    std::string hex = text[0] == '#' ? text + 1 : text;
    // The digits are checked first because strtoul alone would accept a sign, leading spaces or a
    // "0x", and would stop quietly at a bad character.
    if (hex.size() != KEY_DIGITS || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
    grid.keyed = true;
    // Red is the top byte: "#ff8000" becomes 255, 128, 0.
    grid.key_rgb[0] = uint8_t(rgb >> 16), grid.key_rgb[1] = uint8_t(rgb >> 8), grid.key_rgb[2] = uint8_t(rgb);
    return true;
}

static bool read_image(const tinyxml2::XMLElement *set, tsx_tileset &tileset, std::string &error)
{
    // Looks only at direct children, so the images inside the <tile> elements of a collection are
    // not found.
    const tinyxml2::XMLElement *image = set->FirstChildElement("image");
    if (!image) {
        error = "the tileset has no image of its own (a collection of images cannot be cut into tiles)";
        return false;
    }
    const char *source = image->Attribute("source");
    if (!source || !*source) {
        error = "<image> names no source";
        return false;
    }
    // Kept as the file writes it; a relative path is not resolved here.
    tileset.image = source;
    const char *trans = image->Attribute("trans");
    // Without trans the grid's key fields stay as they were. An empty trans is refused like any
    // other bad colour.
    if (trans && !key_colour(trans, tileset.grid)) {
        error = std::string("<image> has trans=\"") + trans + "\", not a colour of six hex digits";
        return false;
    }
    return true;
}

// The checks run from left to right and stop at the first that fails, so error names the earliest
// fault. The null test covers a document without a root element.
static bool read_tileset(const tinyxml2::XMLElement *set, tsx_tileset &tileset, std::string &error)
{
    if (!set || std::string(set->Name()) != "tileset") {
        error = "no <tileset> at the top, so this is no Tiled tileset";
        return false;
    }
    tile_grid &grid = tileset.grid;
    const char *name = set->Attribute("name");
    tileset.name = name ? name : "";
    return int_attribute(set, "tilewidth", 1, SOURCE_TILE_MAX_SIDE, true, grid.tile_w, error) &&
           int_attribute(set, "tileheight", 1, SOURCE_TILE_MAX_SIDE, true, grid.tile_h, error) &&
           int_attribute(set, "margin", 0, MAX_GAP_PX, false, grid.margin, error) &&
           int_attribute(set, "spacing", 0, MAX_GAP_PX, false, grid.spacing, error) && read_image(set, tileset, error) &&
           read_tsx_terrains(set, tileset.terrains, error);
}

bool read_tsx(const std::string &path, tsx_tileset &tileset, std::string &error)
{
    std::string text;
    // read_whole_file already names the path in its error, so nothing is added here.
    if (!read_whole_file(path, TSX_MAX_BYTES, text, error))
        return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = path + " is not well-formed XML: " + (doc.ErrorStr() ? doc.ErrorStr() : "");
        return false;
    }
    // Needed because absent attributes are skipped: without it, values from an earlier tileset
    // would remain.
    tileset = tsx_tileset{};
    if (!read_tileset(doc.RootElement(), tileset, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
