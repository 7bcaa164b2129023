/*
 * Writes a level out as the text of a Tiled JSON map, and reads such text back into a tiled_map or
 * a level. Writing builds the map as ordered JSON with a short mark in place of each tile layer's
 * cells, dumps it, and then swaps the marks for rows of GIDs. Reading checks the header first,
 * because the layers need its size and infinite flag, then takes the tilesets, then flattens
 * groups into one list from which the tile layers are picked and read. A reader that fails returns
 * false with the reason in error and may leave its output partly filled.
 */
#include "tools/tessarn_map/tmj.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "io/printable_text.h"
#include "tools/tessarn_map/json_fields.h"
#include "tools/tessarn_map/json_read.h"
#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/tmj_objects.h"

using nlohmann::json;
using nlohmann::ordered_json;


// The mark and DATA_LINE below must change together. The three spaces in DATA_LINE come from the
// dump's indent of 1 and the layer's depth: map fields at one space, entries of "layers" at two, a
// layer's fields at three. With another indent or nesting, with_rows would no longer find the
// marks.
static const char CELLS_MARK[] = "@cells@";  // stands in for a tile layer's data until it is laid out
// The mark as the dump writes it: a tile layer's "data", indented as a field of a layer, at the start of its
// line; a text the level holds cannot begin a line, since the dump writes its line ends as \n.
static const char DATA_LINE[] = "\n   \"data\": \"@cells@\"";

// One line of GIDs per row, so the file reads like the level.
static std::string gid_rows(const level &lv, const tile_layer &layer)
{
    // Opens with the same line break, indent and key as DATA_LINE, since this text takes the whole
    // place of that line. "data" is the last field of a tile layer, so no comma has to follow the
    // closing bracket.
    std::string rows = "\n   \"data\": [\n";
    for (int y = 0; y < lv.height; ++y) {
        rows += "    ";
        for (int x = 0; x < lv.width; ++x) {
            rows += std::to_string(gid_of_cell(layer.cells[cell_index(lv, x, y)]));
            // JSON allows no comma before the closing bracket, so the last cell of the last row
            // goes without. In a 2 x 2 level the cells (0, 0), (1, 0) and (0, 1) get a comma and
            // (1, 1) does not.
            if (x + 1 < lv.width || y + 1 < lv.height)
                rows += ",";
        }
        rows += "\n";
    }
    return rows + "   ]";
}

static ordered_json tile_layer_json(const level &lv, const tile_layer &layer, int id)
{
    // Only the mark goes into "data": an indented dump would put each GID on a line of its own.
    return {{"id", id}, {"name", layer.name}, {"type", "tilelayer"}, {"x", 0}, {"y", 0},
            {"width", lv.width}, {"height", lv.height}, {"opacity", 1},
            {"visible", !layer.hidden}, {"data", CELLS_MARK}};
}

// Tiled's order of layers, bottom first: each object layer follows the
// tile layers below it.
static ordered_json layers_json(const level &lv)
{
    ordered_json layers = ordered_json::array();
    int id = 1;
    // below counts the tile layers already written. The loop runs one step past the last of them,
    // so that object layers above all tile layers are written too. With tile layers A and B and
    // object layers at 0, 1 and 2, the order is object layer, A, object layer, B, object layer,
    // with ids 1 to 5. An above_tile_layers outside 0 to the number of tile layers would match no
    // step.
    for (size_t below = 0; below <= lv.layers.size(); ++below) {
        for (const object_layer &objects : lv.object_layers)
            if (size_t(objects.above_tile_layers) == below)
                layers.push_back(object_layer_json(objects, id++));
        if (below < lv.layers.size())
            layers.push_back(tile_layer_json(lv, lv.layers[below], id++));
    }
    return layers;
}

// The dump with each tile layer's mark, in order, replaced by its rows.
static std::string with_rows(const std::string &dump, const level &lv)
{
    // from is how far the dump has been copied. Each search starts there, so the nth mark meets
    // the nth tile layer; this rests on layers_json writing exactly one mark per tile layer, in
    // the order of lv.layers.
    std::string text;
    size_t from = 0;
    for (const tile_layer &layer : lv.layers) {
        const size_t mark = dump.find(DATA_LINE, from);
        text.append(dump, from, mark - from);
        text += gid_rows(lv, layer);
        from = mark + std::strlen(DATA_LINE);
    }
    return text.append(dump, from, std::string::npos);
}

// The tileset as the map's "tilesets" entry: a .tsx by its path, or the image and its grid.
static ordered_json tileset_json(const map_tileset &t)
{
    // A .tsx path takes precedence: the entry then holds just the first GID and the path, and the
    // image and grid fields of t are not used.
    if (!t.tsx.empty())
        return {{"firstgid", FIRST_GID}, {"source", t.tsx}};
    return {{"firstgid", FIRST_GID}, {"name", t.name}, {"image", t.image}, {"imagewidth", t.image_w},
            {"imageheight", t.image_h}, {"tilewidth", t.tile_w}, {"tileheight", t.tile_h},
            {"tilecount", t.tile_count}, {"columns", t.columns}, {"margin", t.margin}, {"spacing", t.spacing}};
}

std::string level_to_tmj(const level &lv, const map_tileset &tileset)
{
    // Built ahead of the map, since nextlayerid comes from their number: ids run from 1 without
    // gaps, so with 5 layers the next free id is 6.
    const ordered_json layers = layers_json(lv);
    const cell_px cell = exported_cell(lv, tileset.tile_w, tileset.tile_h);
    // The braces around the tileset's entry make "tilesets" an array of one, as the format wants a
    // list even for a single tileset.
    ordered_json map = {{"type", "map"}, {"version", TILED_FORMAT_VERSION}, {"tiledversion", TILED_VERSION},
                        {"orientation", ORTHOGONAL}, {"renderorder", "right-down"},
                        {"width", lv.width}, {"height", lv.height},
                        {"tilewidth", cell.w}, {"tileheight", cell.h}, {"infinite", false},
                        {"compressionlevel", -1}, {"nextlayerid", layers.size() + 1},
                        {"nextobjectid", lv.next_object_id}, {"layers", layers}, {"tilesets", {tileset_json(tileset)}}};
    // Names from a .tmx may hold bytes that are no UTF-8, which JSON cannot; they are replaced, never a failure.
    return with_rows(map.dump(1, ' ', false, ordered_json::error_handler_t::replace) + "\n", lv);
}

// --- import ---

static bool fault(std::string &error, const std::string &text)
{
    // Returns false so that a caller can set the reason and leave in one statement. A text built
    // from the old error is complete before it is assigned here, so callers may put a prefix
    // before it.
    error = text;
    return false;
}

// The map's size, the same for every layer.
static bool map_size(const json &map, map_head &head, std::string &error)
{
    // The key's first letter tells the two sides apart. The range starts at 1, so a map without
    // cells is turned down here, and later code can divide by the width.
    for (const char *key : {"width", "height"}) {
        long long &side = *key == 'w' ? head.width : head.height;
        if (!whole_field(map, key, 1, SOURCE_SIDE_MAX, side))
            return fault(error, field_name("", key) + " is " + (map.contains(key) ? describe(map[key]) : "missing") +
                                    "; " + size_rule());
    }
    return true;
}

// tilewidth, tileheight and nextobjectid, each where the map gives it.
static bool map_numbers(const json &map, tiled_map &out, std::string &error)
{
    // The locals start at their defaults and are overwritten only for a key the map holds. A field
    // left out is therefore fine, while one that is present but wrong is a fault.
    long long tile_w = DEFAULT_CELL_PX, tile_h = DEFAULT_CELL_PX, next_id = 1;
    const struct {
        const char *key;
        long long lo, hi, *value;
    } fields[] = {{"tilewidth", 1, TILE_SIDE_PX_MAX, &tile_w},
                  {"tileheight", 1, TILE_SIDE_PX_MAX, &tile_h},
                  {"nextobjectid", 0, TILED_ID_MAX, &next_id}};
    for (const auto &f : fields)
        if (map.contains(f.key) && !whole_field(map, f.key, f.lo, f.hi, *f.value))
            return fault(error, field_name("", f.key) + " is " + describe(map[f.key]) +
                                    ", not a whole number from " + std::to_string(f.lo) + " to " +
                                    std::to_string(f.hi));
    // Narrowed only now, after every value present has passed its range.
    out.tile_w = int(tile_w), out.tile_h = int(tile_h);
    out.next_object_id = uint32_t(next_id);
    return true;
}

static bool map_header(const json &map, map_head &head, tiled_map &out, std::string &error)
{
    // The checks that follow look fields up by name, so a document that is an array, a number or a
    // text has to be turned down first.
    if (!map.is_object())
        return fault(error, "the file is JSON but not a Tiled map object");
    std::string orientation;
    if (!bool_field(map, "", "infinite", false, head.infinite, error) ||
        !text_field(map, "", "orientation", ORTHOGONAL, orientation, error) ||
        !check_orientation(orientation, error) || !map_numbers(map, out, error))
        return false;
    // The flag is kept twice: head serves the layer readers below, out carries it to the caller.
    out.infinite = head.infinite;
    return map_size(map, head, error);
}

static bool read_tilesets(const json &map, std::vector<tiled_tileset> &tilesets, std::string &error)
{
    // A map without the field is accepted and leaves the list empty.
    if (!map.contains("tilesets"))
        return true;
    const json &sets = map["tilesets"];
    if (!sets.is_array())
        return wrong_type(error, "\"tilesets\"", sets, "an array");
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::string owner = "tilesets[" + std::to_string(i) + "]";
        if (!sets[i].is_object())
            return wrong_type(error, owner, sets[i], "a tileset object");
        if (!sets[i].contains("firstgid"))
            return fault(error, owner + ".firstgid is missing");
        long long first = 0;
        if (!whole_field(sets[i], "firstgid", 1, GID_MAX, first))
            return fault(error, owner + ".firstgid is " + describe(sets[i]["firstgid"]) +
                                    ", not a positive whole number");
        std::string name, source;
        if (!text_field(sets[i], owner, "name", "", name, error) ||
            !text_field(sets[i], owner, "source", "", source, error))
            return false;
        // The label falls back from the name to the source path to the place in the file: an entry
        // with only a source "a.tsx" is called a.tsx, and one with neither is called tilesets[0]
        // if it comes first.
        tilesets.push_back({first, !name.empty() ? name : !source.empty() ? source : owner});
    }
    return true;
}

namespace {

// A layer met on the walk through the layers and their groups, in the file's order.
struct found_layer {
    // Points into the parsed map, so that map must outlive the list and stay unchanged; read_tmj
    // holds it until the layers are read.
    const json *layer;
    std::string owner;  // layers[2].layers[0]
    std::string type;   // "tilelayer", "objectgroup", "imagelayer"
    std::string name;
    bool hidden;        // it, or a group holding it, is not visible
};

}  // namespace

// Goes depth first, so a group's layers take the place where the group stood and the group itself
// gets no entry. For A, a group of B and C, then D, the list is A, B, C, D, and B's owner is
// layers[1].layers[0]. A hidden group hands its state down, so a visible layer inside it still
// counts as hidden.
static bool collect_layers(const json &layers, const std::string &owner, bool hidden, std::vector<found_layer> &found,
                           std::string &error)
{
    if (!layers.is_array())
        return wrong_type(error, owner, layers, "an array of layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string at = owner + "[" + std::to_string(i) + "]";
        std::string type, name;
        bool visible = true;
        // An entry that is no object is passed over, but its index still counts, so the owners of
        // later layers match their places in the file.
        if (!layers[i].is_object())
            continue;
        if (!text_field(layers[i], at, "type", "", type, error) ||
            !text_field(layers[i], at, "name", "", name, error) ||
            !bool_field(layers[i], at, "visible", true, visible, error))
            return false;
        if (type == "group" && layers[i].contains("layers") &&
            !collect_layers(layers[i]["layers"], at + ".layers", hidden || !visible, found, error))
            return false;
        if (type != "group")
            found.push_back({&layers[i], at, type, name, hidden || !visible});
    }
    return true;
}

// A block's GIDs from its "data": an array of GIDs, or base64 text.
static bool block_gids(const json &holder, const std::string &owner, const std::string &encoding,
                       const std::string &compression, tiled_block &block, std::string &error)
{
    // Both callers set the block's width and height before the call, each at least 1, so the
    // product is positive and the divisions by the width below are sound.
    const size_t cells = size_t(block.width * block.height);
    if (!holder.contains("data"))
        return fault(error, owner + ".data is missing");
    const json &data = holder["data"];
    if (encoding == "csv" && compression.empty()) {
        if (!data.is_array())
            return fault(error, owner + ".data is not an array of GIDs");
        // The count must be exact: a 3 x 2 block takes 6 GIDs, not 5 or 7. After this test one
        // index serves both data and block.gids.
        if (data.size() != cells)
            return fault(error, owner + ".data has " + std::to_string(data.size()) + " cells; its " +
                                    std::to_string(block.width) + " x " + std::to_string(block.height) +
                                    " need " + std::to_string(cells));
        block.gids.resize(cells);
        for (size_t i = 0; i < cells; ++i) {
            // The type test turns down negative numbers and fractions, and the limit is compared
            // at full width before the value is narrowed to 32 bits. The message gives the cell in
            // map coordinates: index 4 of a 3 wide block at 16, 0 is column 1 of row 1, so cell
            // 17, 1.
            if (!data[i].is_number_unsigned() || data[i].get<unsigned long long>() > (unsigned long long)GID_MAX)
                return fault(error, owner + ".data[" + std::to_string(i) + "] (cell " +
                                        std::to_string(block.x + long(i % block.width)) + ", " +
                                        std::to_string(block.y + long(i / block.width)) + ") is " +
                                        describe(data[i]) + ", not a tile GID");
            block.gids[i] = data[i].get<uint32_t>();
        }
        return true;
    }
    if (encoding == "base64" && !data.is_string())
        return fault(error, owner + ".data is not base64 text");
    // Other pairs of encoding and compression, csv with a compression among them, are left to
    // gids_from_text. Data that is no string is passed as empty text, because get would throw on
    // it.
    if (!gids_from_text(data.is_string() ? data.get<std::string>() : "", encoding, compression, cells, block.gids,
                        error))
        return fault(error, owner + "." + error);
    return true;
}

static bool chunk_of(const json &chunk, const std::string &owner, const std::string &encoding,
                     const std::string &compression, tiled_block &block, std::string &error)
{
    if (!chunk.is_object())
        return wrong_type(error, owner, chunk, "a chunk object");
    // A corner may be negative, as an infinite map extends to all sides of cell 0, 0; the sides of
    // a chunk must be at least 1.
    if (!whole_field(chunk, "x", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, block.x) ||
        !whole_field(chunk, "y", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, block.y) ||
        !whole_field(chunk, "width", 1, SOURCE_SIDE_MAX, block.width) ||
        !whole_field(chunk, "height", 1, SOURCE_SIDE_MAX, block.height))
        return fault(error, owner + " needs x, y, width and height as whole numbers of cells");
    return block_gids(chunk, owner, encoding, compression, block, error);
}

static bool layer_chunks(const json &layer, const std::string &owner, const std::string &encoding,
                         const std::string &compression, std::vector<tiled_block> &blocks, std::string &error)
{
    if (!layer.contains("chunks"))
        return fault(error, "\"infinite\" is true but " + owner + " has no \"chunks\"");
    const json &chunks = layer["chunks"];
    if (!chunks.is_array())
        return wrong_type(error, owner + ".chunks", chunks, "an array of chunks");
    // Sized once, so each chunk is read in place and the blocks keep the file's order. An empty
    // array is accepted and gives no blocks.
    blocks.resize(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i)
        if (!chunk_of(chunks[i], owner + ".chunks[" + std::to_string(i) + "]", encoding, compression, blocks[i],
                      error))
            return false;
    return true;
}

static bool fixed_cells(const json &layer, const std::string &owner, const std::string &encoding,
                        const std::string &compression, const map_head &head, tiled_block &cells,
                        std::string &error)
{
    // The map's side is passed as both ends of the range, so only that value gets through: in a
    // map 20 wide, a layer width of 19 is a fault. A layer that leaves the field out takes the
    // map's side.
    for (const char *key : {"width", "height"}) {
        long long side = 0;
        const long long want = *key == 'w' ? head.width : head.height;
        if (layer.contains(key) && !(whole_field(layer, key, want, want, side)))
            return fault(error, owner + "." + key + " is " + describe(layer[key]) + ", not the map's " +
                                    std::to_string(want));
    }
    // Chunks are a fault here even when "data" stands beside them, since the two could disagree.
    if (layer.contains("chunks") || !layer.contains("data"))
        return fault(error, owner + ".data is missing; a map that is not infinite has the layer's cells in \"data\"");
    // The whole layer is treated as one block at 0, 0, so that block_gids serves fixed maps and
    // chunks alike.
    cells = tiled_block{0, 0, head.width, head.height, {}};
    return block_gids(layer, owner, encoding, compression, cells, error);
}

// One tile layer: its cells, or an infinite map's chunks to lay out once every layer is read.
static bool read_tile_layer(const found_layer &f, const map_head &head, tiled_map &out,
                            std::vector<std::vector<tiled_block>> &chunks, std::string &error)
{
    std::string encoding, compression;
    if (!text_field(*f.layer, f.owner, "encoding", "csv", encoding, error) ||
        !text_field(*f.layer, f.owner, "compression", "", compression, error))
        return false;
    tiled_layer layer;
    layer.name = f.name;
    layer.hidden = f.hidden;
    // Added for a fixed map too, where it stays empty. That keeps chunks and out.layers in step:
    // chunks[i] belongs to out.layers[i].
    chunks.emplace_back();
    if (head.infinite ? !layer_chunks(*f.layer, f.owner, encoding, compression, chunks.back(), error)
                      : !fixed_cells(*f.layer, f.owner, encoding, compression, head, layer.cells, error))
        return false;
    const std::string owner = f.owner;
    const long long row = head.width;
    const bool infinite = head.infinite;
    // The function outlives f and head, so it captures copies. In a fixed map 20 wide, cell 3, 2
    // is named layers[0].data[43] (cell 3, 2), from 2 * 20 + 3. An infinite map's cells come from
    // chunks, so no index is given there.
    layer.cell_name = [owner, infinite, row](long long x, long long y) {
        const std::string cell = "(cell " + std::to_string(x) + ", " + std::to_string(y) + ")";
        return infinite ? owner + " " + cell : owner + ".data[" + std::to_string(y * row + x) + "] " + cell;
    };
    out.layers.push_back(std::move(layer));
    return true;
}

static bool picked_layers(const std::vector<found_layer> &found, const std::string &wanted, const map_head &head,
                          std::vector<bool> &picked, std::string &error)
{
    // Only tile layers are listed, so picked is counted in tile layers and not in entries of
    // found; read_layers steps through it the same way.
    std::vector<std::string> names;
    for (const found_layer &f : found)
        if (f.type == "tilelayer")
            names.push_back(f.name);
    if (!pick_tile_layers(names, wanted, picked, error))
        return fault(error, "\"layers\" " + error);
    return picked_layers_fit(picked, head, error);
}

// The layers in the file's order: the tile layers picked, every object
// layer with the tile layers taken below it, the image layers counted.
static bool read_layers(const json &map, const map_head &head, const std::string &wanted, tiled_map &out,
                        std::string &error)
{
    if (!map.contains("layers"))
        return fault(error, "\"layers\" is missing; the map needs a tile layer");
    if (!map["layers"].is_array())
        return wrong_type(error, "\"layers\"", map["layers"], "an array of layers");
    std::vector<found_layer> found;
    std::vector<bool> picked;
    // Picking comes before any cells are read, so the data of a tile layer that is not picked is
    // not decoded, and a fault in it does not stop the import.
    if (!collect_layers(map["layers"], "layers", false, found, error) ||
        !picked_layers(found, wanted, head, picked, error))
        return false;
    std::vector<std::vector<tiled_block>> chunks;
    size_t tile_layer = 0;
    for (const found_layer &f : found) {
        if (f.type == "imagelayer")
            ++out.image_layers;
        // The order of the tests matters: the counter must move for every tile layer, picked or
        // not, and for no other type. With tile layers A, B and C and only B picked, it passes 0,
        // 1 and 2 and reads B alone.
        if (f.type == "tilelayer" && picked[tile_layer++] && !read_tile_layer(f, head, out, chunks, error))
            return false;
        if (f.type == "objectgroup") {
            out.object_layers.emplace_back();
            // out.layers holds the tile layers taken so far, so its size is the object layer's
            // place among them: after A and B with only B picked, that is 1, not 2.
            if (!read_json_object_layer(*f.layer, f.owner, f.hidden, int(out.layers.size()),
                                        out.object_layers.back(), error))
                return false;
            if (!objects_within_bounds(out, error))
                return false;
        }
    }
    // A fixed map is complete at this point, since its cells were read straight into the layers.
    return !head.infinite || lay_out_chunks(chunks, out, error);
}

static bool read_tmj(const std::string &text, const std::string &wanted, tiled_map &out, std::string &error)
{
    json map;
    map_head head;
    // Cleared first, so a map the caller uses again keeps nothing from an earlier read.
    out = tiled_map{};
    out.tilesets_name = "\"tilesets\"";
    return parse_json(text, map, error) && map_header(map, head, out, error) &&
           read_tilesets(map, out.tilesets, error) && read_layers(map, head, wanted, out, error);
}

bool tmj_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error)
{
    try {
        return read_tmj(text, layer, map, error);
    } catch (const json::exception &e) {
        // Every field is checked before it is used; this only keeps a slip from ending the tool.
        const std::string what = e.what();
        // The library's messages open with a bracketed tag such as [json.exception.type_error.302]
        // and a space; starting 2 after the first bracket's end drops both.
        return fault(error, "a field has the wrong type: " + shown(what.substr(what.find(']') + 2)));
    }
}

bool tmj_to_level(const std::string &text, level &lv, std::string &error)
{
    // The empty layer name asks for all tile layers. place_map needs a tally to fill, but its
    // counts are not handed on.
    tiled_map map;
    import_tally tally;
    return tmj_to_map(text, "", map, error) && place_map(map, import_options{}, lv, tally, error);
}
