#include "tools/tessarn_map/tmj.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "io/printable_text.h"
#include "tools/tessarn_map/json_read.h"
#include "tools/tessarn_map/layer_data.h"
#include "view/art_layout.h"

using nlohmann::json;
using nlohmann::ordered_json;


static const char CELLS_MARK[] = "@cells@";  // stands in for the data until it is laid out

// One line of GIDs per map row, so the file reads like the map.
static std::string gid_rows(const map_cells_t &cells)
{
    std::string rows = "[\n";
    for (int y = 0; y < MAP_RECORD_SIDE; ++y) {
        rows += "    ";
        for (int x = 0; x < MAP_RECORD_SIDE; ++x) {
            rows += std::to_string(gid_of_tile(cells[record_index(x, y)]));
            if (x + 1 < MAP_RECORD_SIDE || y + 1 < MAP_RECORD_SIDE)
                rows += ",";
        }
        rows += "\n";
    }
    return rows + "   ]";
}

// The tileset as the map's "tilesets" entry: a .tsx by its path, or the image and its grid.
static ordered_json tileset_json(const map_tileset &t)
{
    if (!t.tsx.empty())
        return {{"firstgid", FIRST_GID}, {"source", t.tsx}};
    return {{"firstgid", FIRST_GID}, {"name", t.name}, {"image", t.image}, {"imagewidth", t.image_w},
            {"imageheight", t.image_h}, {"tilewidth", t.tile_w}, {"tileheight", t.tile_h},
            {"tilecount", t.tile_count}, {"columns", t.columns}, {"margin", t.margin}, {"spacing", t.spacing}};
}

std::string cells_to_tmj(const map_cells_t &cells, const map_tileset &tileset)
{
    ordered_json layer = {{"id", 1}, {"name", LAYER_NAME}, {"type", "tilelayer"}, {"x", 0}, {"y", 0},
                          {"width", MAP_RECORD_SIDE}, {"height", MAP_RECORD_SIDE}, {"opacity", 1},
                          {"visible", true}, {"data", CELLS_MARK}};
    ordered_json map = {{"type", "map"}, {"version", TILED_FORMAT_VERSION}, {"tiledversion", TILED_VERSION},
                        {"orientation", ORTHOGONAL}, {"renderorder", "right-down"},
                        {"width", MAP_RECORD_SIDE}, {"height", MAP_RECORD_SIDE},
                        {"tilewidth", tileset.tile_w}, {"tileheight", tileset.tile_h}, {"infinite", false},
                        {"compressionlevel", -1}, {"nextlayerid", 2}, {"nextobjectid", 1},
                        {"layers", {layer}}, {"tilesets", {tileset_json(tileset)}}};
    std::string text = map.dump(1) + "\n";
    const std::string quoted_mark = std::string("\"") + CELLS_MARK + "\"";
    return text.replace(text.find(quoted_mark), quoted_mark.size(), gid_rows(cells));
}

// --- import ---

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

static std::string field_name(const std::string &owner, const char *key)
{
    return owner.empty() ? std::string("\"") + key + "\"" : owner + "." + key;
}

static bool wrong_type(std::string &error, const std::string &field, const json &value, const char *wanted)
{
    return fault(error, field + " has the wrong type: " + describe(value) + ", not " + wanted);
}

// object[key] as text, or fallback when there is no such key.
static bool text_field(const json &object, const std::string &owner, const char *key, const char *fallback,
                       std::string &value, std::string &error)
{
    if (!object.contains(key)) {
        value = fallback;
        return true;
    }
    if (!object[key].is_string())
        return wrong_type(error, field_name(owner, key), object[key], "text");
    value = object[key].get<std::string>();
    return true;
}

// object[key] as a whole number from lo to hi.
static bool whole_field(const json &object, const char *key, long long lo, long long hi,
                        long long &value)
{
    if (!object.contains(key) || !object[key].is_number_integer())
        return false;
    value = object[key].get<long long>();
    return value >= lo && value <= hi;
}

static bool map_size(const json &map, long long &width, long long &height, std::string &error)
{
    for (const char *key : {"width", "height"}) {
        long long &side = *key == 'w' ? width : height;
        if (!whole_field(map, key, 1, SOURCE_SIDE_MAX, side))
            return fault(error, field_name("", key) + " is " + (map.contains(key) ? describe(map[key]) : "missing") +
                                    "; " + size_rule());
    }
    if (!size_readable(width, height))
        return fault(error, "the map is " + std::to_string(width) + " x " + std::to_string(height) + " cells; " +
                                size_rule());
    return true;
}

static bool map_header(const json &map, bool &infinite, long long &width, long long &height, std::string &error)
{
    if (!map.is_object())
        return fault(error, "the file is JSON but not a Tiled map object");
    if (map.contains("infinite") && !map["infinite"].is_boolean())
        return wrong_type(error, "\"infinite\"", map["infinite"], "true or false");
    infinite = map.value("infinite", false);
    std::string orientation;
    return text_field(map, "", "orientation", ORTHOGONAL, orientation, error) &&
           check_orientation(orientation, error) && map_size(map, width, height, error);
}

static bool read_tilesets(const json &map, std::vector<tiled_tileset> &tilesets, std::string &error)
{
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
        tilesets.push_back({first, !name.empty() ? name : !source.empty() ? source : owner});
    }
    return true;
}

// A tile layer met on the walk through the layers and their groups.
struct found_layer {
    const json *layer;
    std::string owner;  // layers[2].layers[0]
    std::string name;
};

static bool collect_tile_layers(const json &layers, const std::string &owner, std::vector<found_layer> &found,
                                std::string &error)
{
    if (!layers.is_array())
        return wrong_type(error, owner, layers, "an array of layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string at = owner + "[" + std::to_string(i) + "]";
        std::string type, name;
        if (!layers[i].is_object())
            continue;
        if (!text_field(layers[i], at, "type", "", type, error))
            return false;
        if (type == "group" && layers[i].contains("layers") &&
            !collect_tile_layers(layers[i]["layers"], at + ".layers", found, error))
            return false;
        if (type != "tilelayer")
            continue;
        if (!text_field(layers[i], at, "name", "", name, error))
            return false;
        found.push_back({&layers[i], at, name});
    }
    return true;
}

// The layer named by --layer, else "map", else the only tile layer.
static bool find_tile_layer(const json &map, const std::string &wanted, found_layer &layer, std::string &error)
{
    if (!map.contains("layers"))
        return fault(error, "\"layers\" is missing; the map needs a tile layer");
    if (!map["layers"].is_array())
        return wrong_type(error, "\"layers\"", map["layers"], "an array of layers");
    std::vector<found_layer> found;
    if (!collect_tile_layers(map["layers"], "layers", found, error))
        return false;
    std::vector<std::string> names;
    for (const found_layer &f : found)
        names.push_back(f.name);
    size_t picked = 0;
    if (!pick_tile_layer(names, wanted, picked, error))
        return fault(error, "\"layers\" " + error);
    layer = found[picked];
    return true;
}

// A block's GIDs from its "data": an array of GIDs, or base64 text.
static bool block_gids(const json &holder, const std::string &owner, const std::string &encoding,
                       const std::string &compression, tiled_block &block, std::string &error)
{
    const size_t cells = size_t(block.width * block.height);
    if (!holder.contains("data"))
        return fault(error, owner + ".data is missing");
    const json &data = holder["data"];
    if (encoding == "csv" && compression.empty()) {
        if (!data.is_array())
            return fault(error, owner + ".data is not an array of GIDs");
        if (data.size() != cells)
            return fault(error, owner + ".data has " + std::to_string(data.size()) + " cells; its " +
                                    std::to_string(block.width) + " x " + std::to_string(block.height) +
                                    " need " + std::to_string(cells));
        block.gids.resize(cells);
        for (size_t i = 0; i < cells; ++i) {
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
    if (!whole_field(chunk, "x", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, block.x) ||
        !whole_field(chunk, "y", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, block.y) ||
        !whole_field(chunk, "width", 1, SOURCE_SIDE_MAX, block.width) ||
        !whole_field(chunk, "height", 1, SOURCE_SIDE_MAX, block.height))
        return fault(error, owner + " needs x, y, width and height as whole numbers of cells");
    return block_gids(chunk, owner, encoding, compression, block, error);
}

static bool layer_chunks(const json &layer, const std::string &owner, const std::string &encoding,
                         const std::string &compression, tiled_block &whole, std::string &error)
{
    if (!layer.contains("chunks"))
        return fault(error, "\"infinite\" is true but " + owner + " has no \"chunks\"");
    const json &chunks = layer["chunks"];
    if (!chunks.is_array())
        return wrong_type(error, owner + ".chunks", chunks, "an array of chunks");
    std::vector<tiled_block> blocks(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i)
        if (!chunk_of(chunks[i], owner + ".chunks[" + std::to_string(i) + "]", encoding, compression, blocks[i],
                      error))
            return false;
    return join_chunks(blocks, whole, error);
}

static bool layer_cells(const json &layer, const std::string &owner, bool infinite, long long width,
                        long long height, tiled_block &cells, std::string &error)
{
    std::string encoding, compression;
    if (!text_field(layer, owner, "encoding", "csv", encoding, error) ||
        !text_field(layer, owner, "compression", "", compression, error))
        return false;
    if (infinite)
        return layer_chunks(layer, owner, encoding, compression, cells, error);
    for (const char *key : {"width", "height"}) {
        long long side = 0;
        const long long want = *key == 'w' ? width : height;
        if (layer.contains(key) && !(whole_field(layer, key, want, want, side)))
            return fault(error, owner + "." + key + " is " + describe(layer[key]) + ", not the map's " +
                                    std::to_string(want));
    }
    if (layer.contains("chunks") || !layer.contains("data"))
        return fault(error, owner + ".data is missing; a map that is not infinite has the layer's cells in \"data\"");
    cells = tiled_block{0, 0, width, height, {}};
    return block_gids(layer, owner, encoding, compression, cells, error);
}

static bool read_tmj(const std::string &text, const std::string &wanted, tiled_map &out, std::string &error)
{
    json map;
    bool infinite = false;
    long long width = 0, height = 0;
    found_layer layer;
    out = tiled_map{};
    out.tilesets_name = "\"tilesets\"";
    if (!parse_json(text, map, error) || !map_header(map, infinite, width, height, error) ||
        !read_tilesets(map, out.tilesets, error) || !find_tile_layer(map, wanted, layer, error))
        return false;
    if (!layer_cells(*layer.layer, layer.owner, infinite, width, height, out.layer.cells, error))
        return false;
    out.layer.infinite = infinite;
    const std::string owner = layer.owner;
    const long long row = out.layer.cells.width;
    out.layer.cell_name = [owner, infinite, row](long long x, long long y) {
        const std::string cell = "(cell " + std::to_string(x) + ", " + std::to_string(y) + ")";
        return infinite ? owner + " " + cell : owner + ".data[" + std::to_string(y * row + x) + "] " + cell;
    };
    return true;
}

bool tmj_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error)
{
    try {
        return read_tmj(text, layer, map, error);
    } catch (const json::exception &e) {
        // Every field is checked before it is used; this only keeps a slip from ending the tool.
        const std::string what = e.what();
        return fault(error, "a field has the wrong type: " + shown(what.substr(what.find(']') + 2)));
    }
}

bool tmj_to_cells(const std::string &text, map_cells_t &cells, std::string &error)
{
    tiled_map map;
    import_tally tally;
    return tmj_to_map(text, "", map, error) && place_layer(map, import_options{}, cells, tally, error);
}
