#include "tools/tessarn_map/tmj.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "tools/tessarn_map/input_text.h"
#include "tools/tessarn_map/json_read.h"
#include "view/art_layout.h"

using nlohmann::json;
using nlohmann::ordered_json;

constexpr char TMJ_VERSION[] = "1.8";
constexpr char TILED_VERSION[] = "1.8.2";

static const char CELLS_MARK[] = "@cells@";  // stands in for the data until it is laid out

// One line of GIDs per map row, so the file reads like the map.
static std::string gid_rows(const map_cells_t &cells)
{
    std::string rows = "[\n";
    for (int y = 0; y < MAP_SIZE; ++y) {
        rows += "    ";
        for (int x = 0; x < MAP_SIZE; ++x) {
            rows += std::to_string(gid_of_tile(cells[cell_index(x, y)]));
            if (x + 1 < MAP_SIZE || y + 1 < MAP_SIZE)
                rows += ",";
        }
        rows += "\n";
    }
    return rows + "   ]";
}

std::string cells_to_tmj(const map_cells_t &cells, const atlas_info &atlas)
{
    ordered_json layer = {{"id", 1}, {"name", LAYER_NAME}, {"type", "tilelayer"}, {"x", 0}, {"y", 0},
                          {"width", MAP_SIZE}, {"height", MAP_SIZE}, {"opacity", 1},
                          {"visible", true}, {"data", CELLS_MARK}};
    ordered_json tileset = {{"firstgid", FIRST_GID}, {"name", "tiles"}, {"image", atlas.image},
                            {"imagewidth", atlas.width_px}, {"imageheight", atlas.height_px},
                            {"tilewidth", TILE_IMAGE_PX}, {"tileheight", TILE_IMAGE_PX}, {"tilecount", atlas.tile_count},
                            {"columns", atlas.columns}, {"margin", 0}, {"spacing", 0}};
    ordered_json map = {{"type", "map"}, {"version", TMJ_VERSION}, {"tiledversion", TILED_VERSION},
                        {"orientation", ORTHOGONAL}, {"renderorder", "right-down"},
                        {"width", MAP_SIZE}, {"height", MAP_SIZE},
                        {"tilewidth", TILE_IMAGE_PX}, {"tileheight", TILE_IMAGE_PX}, {"infinite", false},
                        {"compressionlevel", -1}, {"nextlayerid", 2}, {"nextobjectid", 1},
                        {"layers", {layer}}, {"tilesets", {tileset}}};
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

static bool has_size(const json &object, const char *key, int want)
{
    return !object.contains(key) || (object[key].is_number_integer() && object[key].get<long long>() == want);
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

static bool check_map_shape(const json &map, std::string &error)
{
    if (!map.is_object())
        return fault(error, "the file is JSON but not a Tiled map object");
    if (map.contains("infinite") && !map["infinite"].is_boolean())
        return wrong_type(error, "\"infinite\"", map["infinite"], "true or false");
    if (map.value("infinite", false))
        return fault(error, "\"infinite\" is true; export a fixed-size 100 x 100 map");
    for (const char *key : {"width", "height"})
        if (!map.contains(key) || !has_size(map, key, MAP_SIZE))
            return fault(error, field_name("", key) + " is " + (map.contains(key) ? describe(map[key]) : "missing") +
                                    "; a map is 100 x 100 cells");
    return true;
}

static bool first_gid(const json &map, long long &gid, std::string &error)
{
    gid = FIRST_GID;
    if (!map.contains("tilesets"))
        return true;
    const json &sets = map["tilesets"];
    if (!sets.is_array())
        return wrong_type(error, "\"tilesets\"", sets, "an array");
    if (sets.size() > 1)
        return fault(error, "\"tilesets\" has " + std::to_string(sets.size()) +
                                " tilesets; tile numbers come from one tileset");
    if (sets.empty())
        return true;
    if (!sets[0].is_object())
        return wrong_type(error, "tilesets[0]", sets[0], "a tileset object");
    if (!sets[0].contains("firstgid"))
        return fault(error, "tilesets[0].firstgid is missing");
    const json &first = sets[0]["firstgid"];
    if (!first.is_number_integer() || first.get<long long>() < 1)
        return fault(error, "tilesets[0].firstgid is " + describe(first) + ", not a positive whole number");
    gid = first.get<long long>();
    return true;
}

// Whether layer i is a tile layer, and its name.
static bool tile_layer(const json &layer, size_t i, bool &is_tiles, std::string &name, std::string &error)
{
    const std::string owner = "layers[" + std::to_string(i) + "]";
    std::string type;
    is_tiles = false;
    if (!layer.is_object())
        return true;
    if (!text_field(layer, owner, "type", "", type, error))
        return false;
    is_tiles = type == "tilelayer";
    return !is_tiles || text_field(layer, owner, "name", "", name, error);
}

// The layer named "map", else the only tile layer.
static bool find_tile_layer(const json &map, size_t &index, std::string &error)
{
    if (!map.contains("layers"))
        return fault(error, "\"layers\" is missing; the map needs a tile layer");
    const json &layers = map["layers"];
    if (!layers.is_array())
        return wrong_type(error, "\"layers\"", layers, "an array of layers");
    std::vector<size_t> tile_layers;
    std::vector<std::string> names;
    for (size_t i = 0; i < layers.size(); ++i) {
        bool is_tiles = false;
        std::string name;
        if (!tile_layer(layers[i], i, is_tiles, name, error))
            return false;
        if (is_tiles)
            tile_layers.push_back(i), names.push_back(name);
    }
    size_t picked = 0;
    if (!pick_tile_layer(names, picked, error))
        return fault(error, "\"layers\" " + error);
    index = tile_layers[picked];
    return true;
}

static int base64_value(char c)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t at = digits.find(c);
    return at == std::string::npos ? -1 : int(at);
}

// Uncompressed base64 layer data: little-endian 32-bit GIDs.
static bool base64_gids(const std::string &text, json &gids)
{
    std::vector<uint8_t> bytes;
    unsigned bits = 0, held = 0;
    for (char c : text) {
        if (c == '=' || c == ' ' || c == '\n' || c == '\r')
            continue;
        const int v = base64_value(c);
        if (v < 0)
            return false;
        bits = bits << 6 | unsigned(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(uint8_t(bits >> held));
        }
    }
    if (bytes.size() % 4 != 0)
        return false;
    gids = json::array();
    for (size_t i = 0; i < bytes.size(); i += 4)
        gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                       uint32_t(bytes[i + 3]) << 24);
    return true;
}

static bool layer_gids(const json &layer, const std::string &name, json &gids, std::string &error)
{
    for (const char *key : {"width", "height"})
        if (!has_size(layer, key, MAP_SIZE))
            return fault(error, name + "." + key + " is " + describe(layer[key]) + "; the layer must be 100 x 100");
    if (layer.contains("chunks") || !layer.contains("data"))
        return fault(error, name + ".data is missing; export a fixed-size map with the layer's cells in \"data\"");
    std::string encoding, compression;
    if (!text_field(layer, name, "encoding", "csv", encoding, error) ||
        !text_field(layer, name, "compression", "", compression, error))
        return false;
    if (encoding == "csv") {
        gids = layer["data"];
        if (!gids.is_array())
            return fault(error, name + ".data is not an array of GIDs");
        return true;
    }
    if (encoding != "base64")
        return fault(error, name + ".encoding \"" + shown(encoding) + "\" is not csv or base64");
    if (!compression.empty())
        return fault(error, name + ".compression \"" + shown(compression) +
                                "\" is not supported; in Tiled set the layer format to CSV or uncompressed Base64");
    if (!layer["data"].is_string() || !base64_gids(layer["data"].get<std::string>(), gids))
        return fault(error, name + ".data is not valid base64 of 32-bit GIDs");
    return true;
}

static bool gid_to_tile(const json &entry, long long firstgid, const std::string &where, uint16_t &tile,
                        std::string &error)
{
    if (!entry.is_number_unsigned() || entry.get<unsigned long long>() > 0xffffffffull)
        return fault(error, where + " is " + describe(entry) + ", not a tile GID");
    return tile_of_gid(entry.get<uint32_t>(), firstgid, where, tile, error);
}

static bool read_tmj(const std::string &text, map_cells_t &cells, std::string &error)
{
    json map;
    if (!parse_json(text, map, error))
        return false;
    long long firstgid = 0;
    size_t index = 0;
    json gids;
    if (!check_map_shape(map, error) || !first_gid(map, firstgid, error) || !find_tile_layer(map, index, error))
        return false;
    const std::string name = "layers[" + std::to_string(index) + "]";
    if (!layer_gids(map["layers"][index], name, gids, error))
        return false;
    if (gids.size() != size_t(MAP_CELLS))
        return fault(error, name + ".data has " + std::to_string(gids.size()) + " cells; a 100 x 100 map has 10000");
    cells.assign(MAP_CELLS, 0);
    for (int i = 0; i < MAP_CELLS; ++i) {
        const int x = i % MAP_SIZE, y = i / MAP_SIZE;
        const std::string where = name + ".data[" + std::to_string(i) + "] (cell " + std::to_string(x) + ", " +
                                  std::to_string(y) + ")";
        if (!gid_to_tile(gids[i], firstgid, where, cells[cell_index(x, y)], error))
            return false;
    }
    return true;
}

bool tmj_to_cells(const std::string &text, map_cells_t &cells, std::string &error)
{
    try {
        return read_tmj(text, cells, error);
    } catch (const json::exception &e) {
        // Every field is checked before it is used; this only keeps a slip from ending the tool.
        const std::string what = e.what();
        return fault(error, "a field has the wrong type: " + shown(what.substr(what.find(']') + 2)));
    }
}
