#include "tools/tessarn_map/tmx_read.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "io/printable_text.h"
#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/whole_number.h"

using tinyxml2::XMLElement;

// Elements (counted as '<') a document may hold: the parser keeps some 140
// bytes for each, so this holds it near 150 MiB. CSV and base64 layers
// need a few elements; only <tile> elements come near it.
constexpr long ELEMENTS_MAX = 1 << 20;

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// "<layer name="Ground">", as the messages name an element.
static std::string element_name(const XMLElement *e)
{
    const char *name = e->Attribute("name");
    return std::string("<") + e->Name() + (name ? " name=\"" + shown(name) + "\"" : std::string()) + ">";
}

static std::string text_of(const char *text) { return text ? text : ""; }

// A whole-number attribute from lo to hi; fallback when it is absent and not required.
static bool whole_attribute(const XMLElement *e, const char *name, long long lo, long long hi, bool required,
                            long long fallback, long long &value, std::string &error)
{
    const char *text = e->Attribute(name);
    value = fallback;
    if (!text && !required)
        return true;
    if (text && parse_whole(text, lo, hi, value))
        return true;
    return fault(error, element_name(e) + " " + name + " is " + (text ? "\"" + shown(text) + "\"" : "missing") +
                            ", not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
}

// Tiled never writes entity declarations; refusing them keeps any
// expansion, inner or outer, from starting.
static bool no_entity_declarations(const std::string &text, std::string &error)
{
    if (text.find("<!ENTITY") != std::string::npos)
        return fault(error, "declares entities (<!ENTITY ...>); a Tiled map has none, and they are never expanded");
    return true;
}

static bool few_enough_elements(const std::string &text, std::string &error)
{
    if (std::count(text.begin(), text.end(), '<') <= ELEMENTS_MAX)
        return true;
    return fault(error, "holds more than " + std::to_string(ELEMENTS_MAX) +
                            " elements; in Tiled set the layer format to CSV or Base64 and save it again");
}

static bool map_size(const XMLElement *map, long long &width, long long &height, std::string &error)
{
    for (const char *key : {"width", "height"}) {
        long long &side = *key == 'w' ? width : height;
        const char *text = map->Attribute(key);
        if (!text || !parse_whole(text, 1, SOURCE_SIDE_MAX, side))
            return fault(error, std::string("<map> ") + key + " is " + (text ? "\"" + shown(text) + "\"" : "missing") +
                                    "; " + size_rule());
    }
    if (!size_readable(width, height))
        return fault(error, "the map is " + std::to_string(width) + " x " + std::to_string(height) + " cells; " +
                                size_rule());
    return true;
}

static bool map_header(const XMLElement *map, bool &infinite, long long &width, long long &height,
                       std::string &error)
{
    if (!map || std::strcmp(map->Name(), "map") != 0)
        return fault(error, "no <map> at the top, so this is no Tiled map");
    const char *orientation = map->Attribute("orientation");
    long long endless = 0;
    if (!check_orientation(orientation ? orientation : ORTHOGONAL, error) ||
        !whole_attribute(map, "infinite", 0, 1, false, 0, endless, error))
        return false;
    infinite = endless == 1;
    return map_size(map, width, height, error);
}

static bool read_tilesets(const XMLElement *map, std::vector<tiled_tileset> &tilesets, std::string &error)
{
    int n = 0;
    for (const XMLElement *set = map->FirstChildElement("tileset"); set; set = set->NextSiblingElement("tileset")) {
        ++n;
        long long first = 0;
        if (!whole_attribute(set, "firstgid", 1, GID_MAX, true, 0, first, error))
            return false;
        const std::string name = text_of(set->Attribute("name")), source = text_of(set->Attribute("source"));
        tilesets.push_back({first, !name.empty() ? name : !source.empty() ? source : "tileset " + std::to_string(n)});
    }
    return true;
}

// The tile layers, in the map and in its groups, in the file's order.
static void collect_tile_layers(const XMLElement *parent, std::vector<const XMLElement *> &layers)
{
    for (const XMLElement *e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "layer") == 0)
            layers.push_back(e);
        else if (std::strcmp(e->Name(), "group") == 0)
            collect_tile_layers(e, layers);
    }
}

static bool find_tile_layer(const XMLElement *map, const std::string &wanted, const XMLElement *&layer,
                            std::string &error)
{
    std::vector<const XMLElement *> layers;
    collect_tile_layers(map, layers);
    std::vector<std::string> names;
    for (const XMLElement *e : layers)
        names.push_back(text_of(e->Attribute("name")));
    size_t picked = 0;
    if (!pick_tile_layer(names, wanted, picked, error))
        return fault(error, "the map " + error);
    layer = layers[picked];
    return true;
}

// GIDs as <tile gid="..."/> elements, an absent gid an empty cell.
static bool xml_tiles(const XMLElement *holder, const std::string &owner, size_t cells, std::vector<uint32_t> &gids,
                      std::string &error)
{
    gids.clear();
    for (const XMLElement *t = holder->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        if (gids.size() == cells)
            return fault(error, owner + " holds more <tile> elements than its " +
                                    std::to_string(cells) + " cells");
        long long gid = 0;
        if (!whole_attribute(t, "gid", 0, GID_MAX, false, 0, gid, error))
            return false;
        gids.push_back(uint32_t(gid));
    }
    if (gids.size() != cells)
        return fault(error, owner + " holds " + std::to_string(gids.size()) + " <tile> elements where its " +
                                std::to_string(cells) + " cells need one each");
    return true;
}

static bool block_gids(const XMLElement *holder, const std::string &owner, const XMLElement *data, tiled_block &block,
                       std::string &error)
{
    const size_t cells = size_t(block.width * block.height);
    if (!data->Attribute("encoding"))
        return xml_tiles(holder, owner, cells, block.gids, error);
    if (!gids_from_text(text_of(holder->GetText()), text_of(data->Attribute("encoding")),
                        text_of(data->Attribute("compression")), cells, block.gids, error))
        return fault(error, owner + " " + error);
    return true;
}

static bool chunk_of(const XMLElement *chunk, const std::string &owner, const XMLElement *data, tiled_block &block,
                     std::string &error)
{
    return whole_attribute(chunk, "x", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, true, 0, block.x, error) &&
           whole_attribute(chunk, "y", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, true, 0, block.y, error) &&
           whole_attribute(chunk, "width", 1, SOURCE_SIDE_MAX, true, 0, block.width, error) &&
           whole_attribute(chunk, "height", 1, SOURCE_SIDE_MAX, true, 0, block.height, error) &&
           block_gids(chunk, owner + " <chunk>", data, block, error);
}

static bool layer_chunks(const XMLElement *data, const std::string &owner, tiled_block &whole, std::string &error)
{
    std::vector<tiled_block> blocks;
    for (const XMLElement *c = data->FirstChildElement("chunk"); c; c = c->NextSiblingElement("chunk")) {
        blocks.emplace_back();
        if (!chunk_of(c, owner, data, blocks.back(), error))
            return false;
    }
    return join_chunks(blocks, whole, error);
}

static bool layer_cells(const XMLElement *layer, bool infinite, long long width, long long height,
                        tiled_block &cells, std::string &error)
{
    const std::string owner = element_name(layer);
    const XMLElement *data = layer->FirstChildElement("data");
    if (!data)
        return fault(error, owner + " has no <data>");
    if (infinite)
        return layer_chunks(data, owner, cells, error);
    for (const char *key : {"width", "height"}) {
        const long long want = *key == 'w' ? width : height;
        long long side = 0;
        if (!whole_attribute(layer, key, 1, SOURCE_SIDE_MAX, false, want, side, error))
            return false;
        if (side != want)
            return fault(error, owner + " " + key + " is " + std::to_string(side) + ", not the map's " +
                                    std::to_string(want));
    }
    cells = tiled_block{0, 0, width, height, {}};
    return block_gids(data, owner + " <data>", data, cells, error);
}

static bool read_tmx(const std::string &text, const std::string &wanted, tiled_map &out, std::string &error)
{
    if (!no_entity_declarations(text, error) || !few_enough_elements(text, error))
        return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return fault(error, std::string("is not well-formed XML: ") +
                                shown(text_of(doc.ErrorStr()), 4 * SHOWN_INPUT_BYTES));
    const XMLElement *map = doc.RootElement(), *layer = nullptr;
    bool infinite = false;
    long long width = 0, height = 0;
    out = tiled_map{};
    if (!map_header(map, infinite, width, height, error) || !read_tilesets(map, out.tilesets, error) ||
        !find_tile_layer(map, wanted, layer, error) ||
        !layer_cells(layer, infinite, width, height, out.layer.cells, error))
        return false;
    out.layer.infinite = infinite;
    const std::string owner = "layer \"" + shown(text_of(layer->Attribute("name"))) + "\"";
    out.layer.cell_name = [owner](long long x, long long y) {
        return owner + " cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    return true;
}

bool tmx_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error)
{
    return read_tmx(text, layer, map, error);
}

bool tmx_to_cells(const std::string &text, map_cells_t &cells, std::string &error)
{
    tiled_map map;
    import_tally tally;
    return tmx_to_map(text, "", map, error) && place_layer(map, import_options{}, cells, tally, error);
}
