/*
 * Turns a Tiled map held in memory into a level, and keeps the limits on sizes, layers and
 * objects. For an infinite map, lay_out_chunks has to come before place_map, since placing expects
 * each tile layer to hold the same block of cells. place_map chooses a window of that block, fills
 * a local level with cells and then objects, settles the object ids and only then assigns the
 * caller's level. Both passes share one placing record, so the first tile taken fixes the tileset
 * for the later ones. Failures return false with a message in error.
 */
#include "tools/tessarn_map/tiled_rules.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "io/printable_text.h"
#include "tools/tessarn_map/level_args.h"
#include "tools/tessarn_map/level_place.h"

// Returns false whatever the text, so a check can set its message and fail in one return
// statement.
static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

static std::string hex_gid(uint32_t gid)
{
    // "0x", eight digits and the terminator take 11 bytes, so the 16 are enough for any 32-bit
    // value.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", gid);
    return hex;
}

cell_px exported_cell(const level &lv, int tile_w, int tile_h)
{
    // An object layer without objects does not count, since nothing in it depends on the cell
    // size.
    for (const object_layer &layer : lv.object_layers)
        if (!layer.objects.empty())
            return {lv.cell_w_px, lv.cell_h_px};
    return {tile_w, tile_h};
}

bool size_readable(long long width, long long height, long long layers)
{
    // The sides are bounded before they are multiplied, so width * height is at most 2^28 and the
    // product stays well inside a long long. Both limits matter: 16384 x 16384 passes the side
    // test but is 268435456 cells, over the 16777216 allowed, while 4096 x 4096 in one layer just
    // fits.
    return width >= 1 && height >= 1 && width <= SOURCE_SIDE_MAX && height <= SOURCE_SIDE_MAX &&
           width * height * layers <= SOURCE_CELLS_MAX;
}

std::string size_rule()
{
    // Worded as a clause without a capital or full stop, because the messages here append it after
    // "; ".
    return "import reads a map of up to " + std::to_string(SOURCE_SIDE_MAX) + " cells a side and " +
           std::to_string(SOURCE_CELLS_MAX) + " cells in all the tile layers it takes";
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
    // The first name gets only an opening quote and later ones a comma before theirs, so two names
    // read "floor", "roof".
    for (const std::string &name : names)
        list += (list.empty() ? "\"" : ", \"") + shown(name) + "\"";
    return list;
}

bool pick_tile_layers(const std::vector<std::string> &names, const std::string &wanted, std::vector<bool> &picked,
                      std::string &error)
{
    if (names.empty())
        return fault(error, "has no tile layer");
    // With no name wanted every flag starts true and the list is only checked for length.
    // Otherwise all start false and one is set below, so a map with too many layers can still give
    // a single one.
    picked.assign(names.size(), wanted.empty());
    if (wanted.empty()) {
        if (names.size() > size_t(LEVEL_LAYERS_MAX))
            return fault(error, "has " + std::to_string(names.size()) + " tile layers; a level holds at most " +
                                    std::to_string(LEVEL_LAYERS_MAX) + ", and --layer NAME takes one of them: " +
                                    quoted_list(names));
        return true;
    }
    const auto found = std::find(names.begin(), names.end(), wanted);
    if (found == names.end())
        return fault(error, "has no tile layer named \"" + shown(wanted) + "\"; its tile layers are " +
                                quoted_list(names));
    picked[size_t(found - names.begin())] = true;
    return true;
}

bool picked_layers_fit(const std::vector<bool> &picked, const map_head &head, std::string &error)
{
    const long long taken = std::count(picked.begin(), picked.end(), true);
    // An infinite map passes here whatever its head says, because its extent is known only from
    // its chunks; chunks_box applies the same limits to it later.
    if (!head.infinite && !size_readable(head.width, head.height, taken))
        return fault(error, "the map is " + cells_text(head.width, head.height) + " in " +
                                counted(taken, "tile layer", "tile layers") + "; " + size_rule());
    return true;
}

bool lay_out_chunks(std::vector<std::vector<tiled_block>> &chunks, tiled_map &out, std::string &error)
{
    tiled_block box;
    if (!chunks_box(chunks, box, error))
        return false;
    // chunks is indexed by the layers of out, so it needs an entry for each of them, in the same
    // order.
    for (size_t i = 0; i < out.layers.size(); ++i) {
        lay_chunks(chunks[i], box, out.layers[i].cells);
        // Swapping with an empty temporary frees the memory, which clear() would not promise. Each
        // layer's chunks go before the next layer is laid, so the map is not held twice over.
        std::vector<tiled_block>().swap(chunks[i]);
    }
    return true;
}

bool chunks_box(const std::vector<std::vector<tiled_block>> &layers, tiled_block &box, std::string &error)
{
    bool any = false;
    long long left = 0, top = 0, right = 0, bottom = 0;
    for (const std::vector<tiled_block> &chunks : layers)
        for (const tiled_block &c : chunks) {
            // The first chunk sets the box outright. Starting from zeros would stretch it to the
            // map's origin even when every chunk lies far from it. Chunks 16 wide at x -16 and x
            // 16 give left -16 and right 32, so a width of 48.
            if (!any)
                left = c.x, top = c.y, right = c.x + c.width, bottom = c.y + c.height, any = true;
            left = std::min(left, c.x), top = std::min(top, c.y);
            right = std::max(right, c.x + c.width), bottom = std::max(bottom, c.y + c.height);
        }
    if (!any)
        return fault(error, "the infinite map's layers have no chunks, so no cells");
    // One box spans the chunks of all layers, gaps included, so a few small chunks far apart can
    // exceed the limit on their own.
    box = tiled_block{left, top, right - left, bottom - top, {}};
    if (!size_readable(box.width, box.height, (long long)layers.size()))
        return fault(error, "the chunks cover " + cells_text(box.width, box.height) + " in " +
                                counted((long long)layers.size(), "tile layer", "tile layers") + "; " + size_rule());
    return true;
}

bool objects_within_bounds(const tiled_map &map, std::string &error)
{
    size_t objects = 0;
    for (const tiled_object_layer &layer : map.object_layers)
        objects += layer.objects.size();
    if (objects <= OBJECTS_MAX)
        return true;
    return fault(error, "the map's object layers hold more than " + std::to_string(OBJECTS_MAX) + " objects");
}

void lay_chunks(const std::vector<tiled_block> &chunks, const tiled_block &box, tiled_block &block)
{
    block = tiled_block{box.x, box.y, box.width, box.height, {}};
    block.gids.assign(size_t(box.width * box.height), EMPTY_GID);
    // Every chunk must lie inside the box and hold width x height GIDs, as the copy checks
    // neither. Subtracting the box corner makes the offsets start at 0: with the box at x -16, a
    // chunk at x 16 is copied from column 32. Where chunks overlap, the later one wins.
    for (const tiled_block &c : chunks)
        for (long long y = 0; y < c.height; ++y)
            std::copy_n(c.gids.begin() + y * c.width, c.width,
                        block.gids.begin() + (c.y - box.y + y) * box.width + (c.x - box.x));
}

namespace {

// The tiles taken so far, and the tileset they fall in.
struct placing {
    // by_gid and used point into this map's tilesets, so that vector must not change while the
    // record is in use.
    const tiled_map &map;
    const import_options &options;
    import_tally &tally;
    std::vector<const tiled_tileset *> by_gid;  // the tilesets from the highest first GID down
    const tiled_tileset *used = nullptr;
    std::string used_by;                        // the first cell or object in it, for a message
    uint32_t used_gid = 0;
};

// The window of the map's cells a level takes: all of them, or the size's from the crop corner.
struct window {
    // x and y count from the corner of the block, not in map coordinates: if an infinite map's box
    // starts at -16, window x 0 is map cell -16.
    long long x = 0, y = 0, w = 0, h = 0;
};

}  // namespace

static const tiled_tileset *tileset_of(const placing &p, uint32_t gid)
{
    // Going from the highest first GID down, the first set that starts at or below the GID owns
    // it. With sets starting at 1 and 101, GID 150 belongs to the second and GID 50 to the first.
    // The GID must come without its flags.
    for (const tiled_tileset *set : p.by_gid)
        if (set->firstgid <= gid)
            return set;
    // A GID below every set still gets the lowest one, so that take_tile can name it in the
    // message. Null means the map lists no tilesets.
    return p.by_gid.empty() ? nullptr : p.by_gid.back();
}

// Holder: what holds the GID, a cell or a tile object, named only when a message needs it.
template <class Holder>
static bool same_tileset(placing &p, const tiled_tileset *set, const Holder &holder, uint32_t gid,
                         std::string &error)
{
    if (!p.used) {
        // The holder's name is built now, though nothing is wrong yet, because a later clash has
        // to name this first user.
        p.used = set, p.used_by = holder(), p.used_gid = gid;
        return true;
    }
    if (set == p.used)
        return true;
    return fault(error, p.map.tilesets_name + " has " + std::to_string(p.map.tilesets.size()) +
                            " tilesets and the cells use two of them: " + p.used_by + " is GID " +
                            std::to_string(p.used_gid) + " of \"" + shown(p.used->name) + "\" (firstgid " +
                            std::to_string(p.used->firstgid) + "), " + holder() + " is GID " + std::to_string(gid) +
                            " of \"" + shown(set->name) + "\" (firstgid " + std::to_string(set->firstgid) +
                            "); tessarn tile numbers come from one tileset");
}

// A GID's flip flags as a cell keeps them, or none with --ignore-flips.
template <class Holder>
static bool take_flips(placing &p, uint32_t gid, const Holder &holder, cell_t &flips, std::string &error)
{
    flips = 0;
    if (!(gid & GID_FLAG_BITS))
        return true;
    // Tested before the rotation below, so --ignore-flips also lets rotated tiles in. A tile
    // counts once, however many flags it has.
    if (p.options.ignore_flips) {
        ++p.tally.flips_ignored;
        return true;
    }
    // The two masks leave only bit 0x10000000, which is among Tiled's flags but not among the
    // flips a cell can keep.
    if (gid & ~GID_FLIP_BITS & GID_FLAG_BITS)
        return fault(error, holder() + " is turned by Tiled's hexagonal 120-degree rotation (GID " + hex_gid(gid) +
                                "), which a square cell has not; --ignore-flips takes such tiles unturned");
    flips = gid & GID_FLIP_BITS;
    return true;
}

// The tile of a GID that is not empty, its flips kept.
template <class Holder>
static bool take_tile(placing &p, uint32_t gid, const Holder &holder, cell_t &cell, std::string &error)
{
    cell_t flips = 0;
    if (!take_flips(p, gid, holder, flips, error))
        return false;
    // The flags go only after take_flips has read them, and before the tileset lookup, where they
    // would make the GID look huge. With first GID 1, 0x80000005 becomes GID 5, tile 4, with flip
    // 0x80000000.
    gid &= ~GID_FLAG_BITS;
    // A map that lists no tilesets is numbered from FIRST_GID, so GID 1 is tile 0.
    const tiled_tileset fallback{FIRST_GID, ""};
    const tiled_tileset *set = tileset_of(p, gid);
    const long long firstgid = set ? set->firstgid : fallback.firstgid;
    // Worked out in long long so that a GID below the first one comes out negative instead of
    // wrapping round to a large tile number.
    const long long number = (long long)gid - firstgid;
    if (number < 0 && set)
        return fault(error, holder() + " is GID " + std::to_string(gid) + ", below the first GID " +
                                std::to_string(firstgid) + " of " +
                                (p.by_gid.size() == 1 ? "its only tileset" : "its lowest tileset") + ", \"" +
                                shown(set->name) + "\"");
    if (number < 0 || number > TILE_MAX)
        return fault(error, holder() + " is GID " + std::to_string(gid) + ", tile " + std::to_string(number) +
                                ", outside 0 to 65535 (firstgid " + std::to_string(firstgid) + ")");
    if (set && !same_tileset(p, set, holder, gid, error))
        return false;
    cell = tile_cell(int(number)) | flips;
    return true;
}

// One cell: empty, the first layer's empty cell given --empty's tile, or a tile.
template <class Holder>
static bool take_cell(placing &p, uint32_t gid, bool first_layer, const Holder &holder, cell_t &cell,
                      std::string &error)
{
    // Flags are masked out first, so a cell that holds flags but no tile number counts as empty.
    if ((gid & ~GID_FLAG_BITS) != EMPTY_GID)
        return take_tile(p, gid, holder, cell, error);
    cell = CELL_EMPTY;
    // Tile 0 is a valid choice for --empty, so the test is >= 0, with -1 meaning that none was
    // given.
    if (first_layer && p.options.empty >= 0) {
        ++p.tally.empties_filled;
        cell = tile_cell(p.options.empty);
    }
    return true;
}

static std::string map_extent(const tiled_map &map)
{
    // The first layer stands for all of them, as they share one block; the map must therefore have
    // at least one tile layer.
    const tiled_block &b = map.layers[0].cells;
    return map.infinite ? "the map's chunks cover " + cells_text(b.width, b.height) + " from (" +
                              std::to_string(b.x) + ", " + std::to_string(b.y) + ")"
                        : "the map is " + cells_text(b.width, b.height);
}

// Without --size the level is the map's own size.
static bool own_size_window(const tiled_map &map, window &win, std::string &error)
{
    const tiled_block &b = map.layers[0].cells;
    win = window{0, 0, b.width, b.height};
    if (level_size_allowed(b.width, b.height, (long long)map.layers.size()))
        return true;
    return fault(error, map_extent(map) + " in " + counted((long long)map.layers.size(), "tile layer", "tile layers") +
                            ", more than a level holds: " + level_size_rule() +
                            "; --size WxH with --crop X,Y takes a part of it");
}

// With --size: the map, or its part from the crop corner, placed at --at.
static bool sized_window(const tiled_map &map, const import_options &o, window &win, std::string &error)
{
    const tiled_block &b = map.layers[0].cells;
    const std::string why = level_size_refusal(o.width, o.height, (long long)map.layers.size());
    if (!why.empty())
        return fault(error, "--size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " for " +
                                counted((long long)map.layers.size(), "tile layer", "tile layers") + ": " + why);
    win = window{0, 0, b.width, b.height};
    if (o.crop) {
        // A corner inside the map ensures that the window below is at least one cell each way.
        if (o.crop_x >= b.width || o.crop_y >= b.height)
            return fault(error, "--crop " + std::to_string(o.crop_x) + "," + std::to_string(o.crop_y) +
                                    " starts outside the map: " + map_extent(map));
        win.x = o.crop_x, win.y = o.crop_y;
        // The window is cut at the map's edge: a map 100 wide cropped at 90 for a size of 20 gives
        // 10 cells. Without --crop a larger map is refused below, not cut silently.
        win.w = std::min<long long>(o.width, b.width - win.x), win.h = std::min<long long>(o.height, b.height - win.y);
    } else if (win.w > o.width || win.h > o.height) {
        return fault(error, map_extent(map) + ", more than --size's " + cells_text(o.width, o.height) +
                                "; --crop X,Y takes the cells from X,Y");
    }
    // By now the window is no larger than the size, so the greatest offsets named in the message
    // cannot be negative. A window 10 wide in a size of 64 fits at up to 54.
    if (o.at_x + win.w > o.width || o.at_y + win.h > o.height)
        return fault(error, "--at " + std::to_string(o.at_x) + "," + std::to_string(o.at_y) + " puts the " +
                                cells_text(win.w, win.h) + " taken past --size's " + cells_text(o.width, o.height) +
                                "; they fit at up to " + std::to_string(o.width - win.w) + "," +
                                std::to_string(o.height - win.h));
    return true;
}

static bool place_cells(placing &p, const window &win, level &lv, std::string &error)
{
    for (size_t l = 0; l < p.map.layers.size(); ++l) {
        const tiled_layer &layer = p.map.layers[l];
        const tiled_block &b = layer.cells;
        lv.layers[l].name = layer.name;
        lv.layers[l].hidden = layer.hidden;
        for (long long y = 0; y < win.h; ++y)
            for (long long x = 0; x < win.w; ++x) {
                // The block is read at the window's offset but the level is written from 0,
                // because the level passed in has just the window's size. mx and my add the
                // block's corner for messages: with b.x -16, win.x 4 and x 2, the cell comes from
                // column 6 and is named as map x -10.
                const uint32_t gid = b.gids[size_t((win.y + y) * b.width + win.x + x)];
                const long long mx = b.x + win.x + x, my = b.y + win.y + y;
                // Passed as a lambda so that the name is not built for each of what may be
                // millions of cells.
                const auto cell = [&] { return layer.cell_name(mx, my); };
                if (!take_cell(p, gid, l == 0, cell, lv.layers[l].cells[cell_index(lv, int(x), int(y))], error))
                    return false;
            }
    }
    return true;
}

// Objects lie in the map's pixels from its cell (0, 0); the level's cell
// (0, 0) is the window's first, so every object moves back by that much.
static bool place_objects(placing &p, const window &win, level &lv, std::string &error)
{
    const tiled_block &b = p.map.layers[0].cells;
    // With the block at x -16, no crop and 16-pixel tiles, dx is +256, so an object at x -240
    // lands at 16.
    const double dx = -double(b.x + win.x) * p.map.tile_w, dy = -double(b.y + win.y) * p.map.tile_h;
    for (const tiled_object_layer &from : p.map.object_layers) {
        object_layer layer = from.layer;
        for (const tiled_object &t : from.objects) {
            level_object o = t.object;
            // Objects are not tested against the window here; one outside it is shifted like the
            // rest and may end up with a negative position.
            o.x += dx, o.y += dy;
            const auto owner = [&] { return t.owner; };
            // Tile objects go through the same take_tile as cells, so they are held to the same
            // single tileset and add to the same count of ignored flips.
            if (t.gid != EMPTY_GID && !take_tile(p, t.gid, owner, o.tile, error))
                return false;
            layer.objects.push_back(std::move(o));
        }
        lv.object_layers.push_back(std::move(layer));
    }
    return true;
}

// Every object keeps its id, unless it has none or shares it with an
// earlier one: those take fresh ids after the highest in use.
static void settle_ids(level &lv, uint32_t next_id, import_tally &tally)
{
    std::set<uint32_t> used;
    uint32_t highest = 0;
    // The highest id is found over all layers before any is given out, so a fresh id cannot match
    // that of an object further on.
    for (const object_layer &layer : lv.object_layers)
        for (const level_object &o : layer.objects)
            highest = std::max(highest, o.id);
    // The map's own next id is kept if it is higher. For ids 3, 0, 3, 7 and next id 5, this gives
    // 8: the second object becomes 8, the third 9, and the level's next id ends at 10.
    lv.next_object_id = std::max(next_id, highest + 1);
    for (object_layer &layer : lv.object_layers)
        for (level_object &o : layer.objects)
            if (o.id == 0 || !used.insert(o.id).second) {
                o.id = lv.next_object_id++;
                ++tally.ids_given;
            }
}

bool place_map(const tiled_map &map, const import_options &options, level &lv, import_tally &tally,
               std::string &error)
{
    window win;
    if (!(options.sized ? sized_window(map, options, win, error) : own_size_window(map, win, error)))
        return false;
    // The tally is reset before placing takes a reference to it, and the passes count straight
    // into it. After a failure it may be partly filled, unlike lv.
    tally = import_tally{win.w, win.h, 0, 0, 0};
    placing p{map, options, tally, {}, nullptr, "", 0};
    for (const tiled_tileset &set : map.tilesets)
        p.by_gid.push_back(&set);
    // The order tileset_of relies on. Being stable, the sort keeps tilesets with equal first GIDs
    // in the file's order, so the first listed is the one found.
    std::stable_sort(p.by_gid.begin(), p.by_gid.end(),
                     [](const tiled_tileset *a, const tiled_tileset *b) { return a->firstgid > b->firstgid; });
    // Built in a local level of the window's size, so a fault halfway through leaves the caller's
    // level as it was.
    level taken = make_level(int(win.w), int(win.h), int(map.layers.size()), CELL_EMPTY);
    taken.cell_w_px = map.tile_w, taken.cell_h_px = map.tile_h;
    // Cells come before objects, so when any cell holds a tile, the tileset is fixed by a cell and
    // a clashing object is the one reported.
    if (!place_cells(p, win, taken, error) || !place_objects(p, win, taken, error))
        return false;
    settle_ids(taken, map.next_object_id, tally);
    level_rebuilt(taken);
    // The only assignment to lv, reached once nothing can be refused any more. sized_window has
    // already checked that the window fits at at_x, at_y.
    lv = options.sized ? placed_level(taken, options.width, options.height, options.at_x, options.at_y,
                                      tile_cell(options.fill))
                       : std::move(taken);
    return true;
}
