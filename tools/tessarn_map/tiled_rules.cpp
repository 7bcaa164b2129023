#include "tools/tessarn_map/tiled_rules.h"

#include <algorithm>
#include <cstdio>

#include "io/printable_text.h"

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

static std::string hex_gid(uint32_t gid)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", gid);
    return hex;
}

static std::string size_text(long long width, long long height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " cells";
}

bool size_readable(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= SOURCE_SIDE_MAX && height <= SOURCE_SIDE_MAX &&
           width * height <= SOURCE_CELLS_MAX;
}

std::string size_rule()
{
    return "a map is 100 x 100 cells, and import places a smaller one or crops a larger one of up to " +
           std::to_string(SOURCE_SIDE_MAX) + " a side";
}

bool check_orientation(const std::string &orientation, std::string &error)
{
    if (orientation == ORTHOGONAL)
        return true;
    return fault(error, "the map is " + shown(orientation) +
                            "; the editor shows square cells side by side, so only an orthogonal map comes in"
                            " as Tiled draws it");
}

static std::string quoted_list(const std::vector<std::string> &names)
{
    std::string list;
    for (const std::string &name : names)
        list += (list.empty() ? "\"" : ", \"") + shown(name) + "\"";
    return list;
}

bool pick_tile_layer(const std::vector<std::string> &names, const std::string &wanted, size_t &index,
                     std::string &error)
{
    const std::string &looked_for = wanted.empty() ? std::string(LAYER_NAME) : wanted;
    const auto found = std::find(names.begin(), names.end(), looked_for);
    if (found != names.end()) {
        index = size_t(found - names.begin());
        return true;
    }
    if (names.empty())
        return fault(error, "has no tile layer");
    if (!wanted.empty())
        return fault(error, "has no tile layer named \"" + shown(wanted) + "\"; its tile layers are " +
                                quoted_list(names));
    if (names.size() > 1)
        return fault(error, "has " + std::to_string(names.size()) + " tile layers and none is named \"map\": " +
                                quoted_list(names) + "; --layer NAME picks one");
    index = 0;
    return true;
}

bool join_chunks(const std::vector<tiled_block> &chunks, tiled_block &whole, std::string &error)
{
    if (chunks.empty())
        return fault(error, "the infinite map's layer has no chunks, so no cells");
    long long left = chunks[0].x, top = chunks[0].y, right = left, bottom = top;
    for (const tiled_block &c : chunks) {
        left = std::min(left, c.x), top = std::min(top, c.y);
        right = std::max(right, c.x + c.width), bottom = std::max(bottom, c.y + c.height);
    }
    whole = tiled_block{left, top, right - left, bottom - top, {}};
    if (!size_readable(whole.width, whole.height))
        return fault(error, "the chunks cover " + size_text(whole.width, whole.height) + "; " + size_rule());
    whole.gids.assign(size_t(whole.width * whole.height), EMPTY_GID);
    for (const tiled_block &c : chunks)
        for (long long y = 0; y < c.height; ++y)
            std::copy_n(c.gids.begin() + y * c.width, c.width,
                        whole.gids.begin() + (c.y - top + y) * whole.width + (c.x - left));
    return true;
}

namespace {

// The cells taken so far, and the tileset they fall in.
struct placing {
    const tiled_map &map;
    const import_options &options;
    import_tally &tally;
    std::vector<const tiled_tileset *> by_gid;  // the tilesets from the highest first GID down
    const tiled_tileset *used = nullptr;
    std::string used_cell;                      // the first cell in it, for a message
    uint32_t used_gid = 0;
};

// A cell by its map coordinates, named only when a message needs it.
struct cell_ref {
    const tiled_layer &layer;
    long long x, y;
    std::string operator()() const { return layer.cell_name(x, y); }
};

}  // namespace

static const tiled_tileset *tileset_of(const placing &p, uint32_t gid)
{
    for (const tiled_tileset *set : p.by_gid)
        if (set->firstgid <= gid)
            return set;
    return p.by_gid.empty() ? nullptr : p.by_gid.back();
}

static bool same_tileset(placing &p, const tiled_tileset *set, const cell_ref &cell, uint32_t gid,
                         std::string &error)
{
    if (!p.used) {
        p.used = set, p.used_cell = cell(), p.used_gid = gid;
        return true;
    }
    if (set == p.used)
        return true;
    return fault(error, p.map.tilesets_name + " has " + std::to_string(p.map.tilesets.size()) +
                            " tilesets and the cells use two of them: " + p.used_cell + " is GID " +
                            std::to_string(p.used_gid) + " of \"" + shown(p.used->name) + "\" (firstgid " +
                            std::to_string(p.used->firstgid) + "), " + cell() + " is GID " + std::to_string(gid) +
                            " of \"" + shown(set->name) + "\" (firstgid " + std::to_string(set->firstgid) +
                            "); tessarn tile numbers come from one tileset");
}

// The tile of one cell, named by cell in the messages.
static bool take_gid(placing &p, uint32_t gid, const cell_ref &cell, uint16_t &tile, std::string &error)
{
    if (gid & GID_FLAG_BITS) {
        if (!p.options.ignore_flips)
            return fault(error, cell() + " is a flipped or rotated tile (GID " + hex_gid(gid) +
                                    "); tessarn tiles are never turned, and --ignore-flips takes such tiles"
                                    " unturned");
        ++p.tally.flips_ignored;
        gid &= ~GID_FLAG_BITS;
    }
    if (gid == EMPTY_GID) {
        if (p.options.empty < 0)
            return fault(error, cell() + " is empty (" + p.map.layer.empty_as +
                                    "); every cell of a tessarn map holds a tile, and --empty N gives"
                                    " empty cells tile N");
        ++p.tally.empties_filled;
        tile = uint16_t(p.options.empty);
        return true;
    }
    const tiled_tileset fallback{FIRST_GID, ""};
    const tiled_tileset *set = tileset_of(p, gid);
    const long long firstgid = set ? set->firstgid : fallback.firstgid;
    const long long number = (long long)gid - firstgid;
    if (number < 0 || number > TILE_MAX)
        return fault(error, cell() + " is GID " + std::to_string(gid) + ", tile " + std::to_string(number) +
                                ", outside 0 to 65535 (firstgid " + std::to_string(firstgid) + ")");
    if (set && !same_tileset(p, set, cell, gid, error))
        return false;
    tile = uint16_t(number);
    return true;
}

// The window of the layer's cells that lands on the map: all of them, or
// the 100 x 100 from the crop corner.
static bool window_of(const tiled_layer &layer, const import_options &o, long long &x, long long &y, long long &w,
                      long long &h, std::string &error)
{
    const tiled_block &b = layer.cells;
    const std::string whole = layer.infinite ? "the map's chunks cover " + size_text(b.width, b.height) + " from (" +
                                                   std::to_string(b.x) + ", " + std::to_string(b.y) + ")"
                                             : "the map is " + size_text(b.width, b.height);
    x = y = 0, w = b.width, h = b.height;
    if (o.crop) {
        if (o.crop_x >= b.width || o.crop_y >= b.height)
            return fault(error, "--crop " + std::to_string(o.crop_x) + "," + std::to_string(o.crop_y) +
                                    " starts outside the map: " + whole);
        x = o.crop_x, y = o.crop_y;
        w = std::min<long long>(MAP_RECORD_SIDE, b.width - x), h = std::min<long long>(MAP_RECORD_SIDE, b.height - y);
    } else if (w > MAP_RECORD_SIDE || h > MAP_RECORD_SIDE) {
        return fault(error, whole + ", more than the editor's 100 x 100; --crop X,Y takes the 100 x 100 cells"
                                    " from X,Y");
    }
    if (o.at_x + w > MAP_RECORD_SIDE || o.at_y + h > MAP_RECORD_SIDE)
        return fault(error, "--at " + std::to_string(o.at_x) + "," + std::to_string(o.at_y) + " puts the " +
                                size_text(w, h) + " taken past the editor's 100 x 100; they fit at up to " +
                                std::to_string(MAP_RECORD_SIDE - w) + "," + std::to_string(MAP_RECORD_SIDE - h));
    return true;
}

bool place_layer(const tiled_map &map, const import_options &options, map_cells_t &cells, import_tally &tally,
                 std::string &error)
{
    long long x0, y0, w, h;
    if (!window_of(map.layer, options, x0, y0, w, h, error))
        return false;
    tally = import_tally{w, h, 0, 0};
    placing p{map, options, tally, {}, nullptr, "", 0};
    for (const tiled_tileset &set : map.tilesets)
        p.by_gid.push_back(&set);
    std::stable_sort(p.by_gid.begin(), p.by_gid.end(),
                     [](const tiled_tileset *a, const tiled_tileset *b) { return a->firstgid > b->firstgid; });
    const tiled_block &b = map.layer.cells;
    cells.assign(MAP_RECORD_CELLS, uint16_t(options.fill));
    for (long long y = 0; y < h; ++y)
        for (long long x = 0; x < w; ++x) {
            const uint32_t gid = b.gids[size_t((y0 + y) * b.width + x0 + x)];
            const cell_ref cell{map.layer, b.x + x0 + x, b.y + y0 + y};
            uint16_t &tile = cells[record_index(options.at_x + int(x), options.at_y + int(y))];
            if (!take_gid(p, gid, cell, tile, error))
                return false;
        }
    return true;
}
