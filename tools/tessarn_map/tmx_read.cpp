/*
 * Checks and parses the text of a TMX map, then fills a tiled_map from it in one pass over the
 * document. The raw text is scanned before the parser sees it, then the header, the tilesets and
 * the layers are read in turn, since the layers need the size and the infinite flag that the
 * header puts in map_head. Layers are first gathered from nested groups into one flat list, then
 * picked by name, and only the picked ones have their cells decoded. Each step returns false with
 * its reason in error, and the first failure ends the read.
 */
#include "tools/tessarn_map/tmx_read.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "io/printable_text.h"
#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/tmx_objects.h"
#include "tools/tessarn_map/whole_number.h"
#include "tools/tessarn_map/xml_attributes.h"

using tinyxml2::XMLElement;

// Elements (counted as '<') a document may hold: the parser keeps some 140
// bytes for each, so this holds it near 150 MiB. CSV and base64 layers
// need a few elements; only <tile> elements come near it.
constexpr long ELEMENTS_MAX = 1 << 20;

// Returns false so that a caller can fail in one statement. The text may be built from error
// itself, as block_gids does to put the owner in front, because the new string is complete before
// error is overwritten.
static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// Tiled never writes entity declarations; refusing them keeps any
// expansion, inner or outer, from starting.
static bool no_entity_declarations(const std::string &text, std::string &error)
{
    // This is a plain search of the whole text, so the word is refused inside a comment or CDATA
    // section too.
    if (text.find("<!ENTITY") != std::string::npos)
        return fault(error, "declares entities (<!ENTITY ...>); a Tiled map has none, and they are never expanded");
    return true;
}

static bool few_enough_elements(const std::string &text, std::string &error)
{
    // Closing tags and comments also hold a '<', so the count can exceed the number of elements
    // but not fall below it. Exactly 1048576 still passes.
    if (std::count(text.begin(), text.end(), '<') <= ELEMENTS_MAX)
        return true;
    return fault(error, "holds more than " + std::to_string(ELEMENTS_MAX) +
                            " elements; in Tiled set the layer format to CSV or Base64 and save it again");
}

// The map's size, the same for every layer.
static bool map_size(const XMLElement *map, map_head &head, std::string &error)
{
    for (const char *key : {"width", "height"}) {
        // The first letter of the key picks the field, so both sides share one check and one
        // message.
        long long &side = *key == 'w' ? head.width : head.height;
        const char *text = map->Attribute(key);
        if (!text || !parse_whole(text, 1, SOURCE_SIDE_MAX, side))
            return fault(error, std::string("<map> ") + key + " is " + (text ? "\"" + shown(text) + "\"" : "missing") +
                                    "; " + size_rule());
    }
    return true;
}

// Fills both head, which steers the reading of the layers, and the fields of out that the caller
// keeps. It has to run first: its test for a missing root is what lets the later steps use map
// without one.
static bool map_header(const XMLElement *map, map_head &head, tiled_map &out, std::string &error)
{
    if (!map || std::strcmp(map->Name(), "map") != 0)
        return fault(error, "no <map> at the top, so this is no Tiled map");
    const char *orientation = map->Attribute("orientation");
    long long endless = 0, tile_w = 0, tile_h = 0, next_id = 0;
    // A map without an orientation counts as orthogonal. The other attributes are optional too and
    // fall back on the value given before the output variable: not infinite, DEFAULT_CELL_PX for
    // each tile side, and 1 for the next object id.
    if (!check_orientation(orientation ? orientation : ORTHOGONAL, error) ||
        !whole_attribute(map, "infinite", 0, 1, false, 0, endless, error) ||
        !whole_attribute(map, "tilewidth", 1, TILE_SIDE_PX_MAX, false, DEFAULT_CELL_PX, tile_w, error) ||
        !whole_attribute(map, "tileheight", 1, TILE_SIDE_PX_MAX, false, DEFAULT_CELL_PX, tile_h, error) ||
        !whole_attribute(map, "nextobjectid", 0, TILED_ID_MAX, false, 1, next_id, error))
        return false;
    head.infinite = out.infinite = endless == 1;
    // The ranges checked above make these narrowing casts lossless.
    out.tile_w = int(tile_w), out.tile_h = int(tile_h);
    out.next_object_id = uint32_t(next_id);
    return map_size(map, head, error);
}

// Keeps each tileset's first GID with a label for it. A set without firstgid is refused, as its
// GIDs could not be placed.
static bool read_tilesets(const XMLElement *map, std::vector<tiled_tileset> &tilesets, std::string &error)
{
    int n = 0;
    for (const XMLElement *set = map->FirstChildElement("tileset"); set; set = set->NextSiblingElement("tileset")) {
        ++n;
        long long first = 0;
        if (!whole_attribute(set, "firstgid", 1, GID_MAX, true, 0, first, error))
            return false;
        const std::string name = text_of(set->Attribute("name")), source = text_of(set->Attribute("source"));
        // The label is the name, else the source, else the set's position counted from 1, so a
        // third set with neither is called "tileset 3".
        tilesets.push_back({first, !name.empty() ? name : !source.empty() ? source : "tileset " + std::to_string(n)});
    }
    return true;
}

namespace {

enum class layer_kind { tiles, objects, image };

// A layer met on the walk through the map and its groups, in the file's order.
struct found_layer {
    // Points into the parsed document, so it is valid only while read_tmx's doc lives.
    const XMLElement *element;
    layer_kind kind;
    bool hidden;  // it, or a group holding it, is not visible
};

}  // namespace

// Walks depth first and appends to one shared list, so the layers of a group stand where the group
// stood. The group itself gets no entry, because its name is not in KINDS.
static bool collect_layers(const XMLElement *parent, bool hidden, std::vector<found_layer> &found,
                           std::string &error)
{
    static const struct {
        const char *name;
        layer_kind kind;
    } KINDS[] = {{"layer", layer_kind::tiles}, {"objectgroup", layer_kind::objects}, {"imagelayer", layer_kind::image}};
    for (const XMLElement *e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const bool group = std::strcmp(e->Name(), "group") == 0;
        bool visible = true;
        if (!visible_attribute(e, visible, error))
            return false;
        // Hiding is passed down and cannot be undone below: a visible layer inside a hidden group
        // arrives with hidden true and is recorded as hidden.
        if (group && !collect_layers(e, hidden || !visible, found, error))
            return false;
        for (const auto &k : KINDS)
            if (std::strcmp(e->Name(), k.name) == 0)
                found.push_back({e, k.kind, hidden || !visible});
    }
    return true;
}

// GIDs as <tile gid="..."/> elements, an absent gid an empty cell.
static bool xml_tiles(const XMLElement *holder, const std::string &owner, size_t cells, std::vector<uint32_t> &gids,
                      std::string &error)
{
    gids.clear();
    for (const XMLElement *t = holder->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        // Tested before the push, so a document with too many tiles cannot grow gids past the
        // cells its block has.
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

// Decodes one block of cells into block.gids; width and height must be set already. The holder has
// the cells, while data has the encoding and compression: for a fixed map both are <data>, for an
// infinite one the holder is a <chunk>, which takes them from the <data> around it.
static bool block_gids(const XMLElement *holder, const std::string &owner, const XMLElement *data, tiled_block &block,
                       std::string &error)
{
    const size_t cells = size_t(block.width * block.height);
    // Without an encoding the cells are <tile> children and not text.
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
    // The && chain fixes the order: block_gids multiplies width by height, so both must have been
    // read and found in range before it runs. Corners may be negative, as chunks can lie left of
    // or above the origin.
    return whole_attribute(chunk, "x", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, true, 0, block.x, error) &&
           whole_attribute(chunk, "y", -CHUNK_CORNER_MAX, CHUNK_CORNER_MAX, true, 0, block.y, error) &&
           whole_attribute(chunk, "width", 1, SOURCE_SIDE_MAX, true, 0, block.width, error) &&
           whole_attribute(chunk, "height", 1, SOURCE_SIDE_MAX, true, 0, block.height, error) &&
           block_gids(chunk, owner + " <chunk>", data, block, error);
}

static bool layer_chunks(const XMLElement *data, const std::string &owner, std::vector<tiled_block> &chunks,
                         std::string &error)
{
    for (const XMLElement *c = data->FirstChildElement("chunk"); c; c = c->NextSiblingElement("chunk")) {
        chunks.emplace_back();
        if (!chunk_of(c, owner, data, chunks.back(), error))
            return false;
    }
    return true;
}

// Reads the single block that covers a whole layer of a fixed-size map.
static bool fixed_cells(const XMLElement *layer, const XMLElement *data, const map_head &head, tiled_block &cells,
                        std::string &error)
{
    const std::string owner = element_name(layer);
    for (const char *key : {"width", "height"}) {
        const long long want = *key == 'w' ? head.width : head.height;
        long long side = 0;
        // The map's own side is the fallback, so a layer that leaves its size out passes. One that
        // states 30 on a map 40 wide is refused, since its cells would not line up with the other
        // layers.
        if (!whole_attribute(layer, key, 1, SOURCE_SIDE_MAX, false, want, side, error))
            return false;
        if (side != want)
            return fault(error, owner + " " + key + " is " + std::to_string(side) + ", not the map's " +
                                    std::to_string(want));
    }
    cells = tiled_block{0, 0, head.width, head.height, {}};
    return block_gids(data, owner + " <data>", data, cells, error);
}

// One tile layer: its cells, or an infinite map's chunks to lay out once every layer is read.
static bool read_tile_layer(const found_layer &f, const map_head &head, tiled_map &out,
                            std::vector<std::vector<tiled_block>> &chunks, std::string &error)
{
    tiled_layer layer;
    layer.name = text_of(f.element->Attribute("name"));
    layer.hidden = f.hidden;
    const std::string owner = "layer \"" + shown(layer.name) + "\"";
    // Captures owner by value because the function is kept in the layer and called after this one
    // has returned.
    layer.cell_name = [owner](long long x, long long y) {
        return owner + " cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    const XMLElement *data = f.element->FirstChildElement("data");
    if (!data)
        return fault(error, element_name(f.element) + " has no <data>");
    // Added for fixed-size maps too, where it stays empty. That way chunks[i] belongs to
    // out.layers[i], as any failure in between ends the whole read.
    chunks.emplace_back();
    if (head.infinite ? !layer_chunks(data, element_name(f.element), chunks.back(), error)
                      : !fixed_cells(f.element, data, head, layer.cells, error))
        return false;
    out.layers.push_back(std::move(layer));
    return true;
}

// Sets one flag in picked for each tile layer, in the list's order; object and image layers get
// none. The check of the fit comes here, before the cells of any layer are decoded.
static bool picked_layers(const std::vector<found_layer> &found, const std::string &wanted, const map_head &head,
                          std::vector<bool> &picked, std::string &error)
{
    std::vector<std::string> names;
    for (const found_layer &f : found)
        if (f.kind == layer_kind::tiles)
            names.push_back(text_of(f.element->Attribute("name")));
    if (!pick_tile_layers(names, wanted, picked, error))
        return fault(error, "the map " + error);
    return picked_layers_fit(picked, head, error);
}

// The layers in the file's order: the tile layers picked, every object
// layer with the tile layers taken below it, the image layers counted.
static bool read_layers(const XMLElement *map, const map_head &head, const std::string &wanted, tiled_map &out,
                        std::string &error)
{
    std::vector<found_layer> found;
    std::vector<bool> picked;
    if (!collect_layers(map, false, found, error) || !picked_layers(found, wanted, head, picked, error))
        return false;
    std::vector<std::vector<tiled_block>> chunks;
    size_t tile_layer = 0;
    for (const found_layer &f : found) {
        if (f.kind == layer_kind::image)
            ++out.image_layers;
        // The index moves on for every tile layer, picked or not, and for no other kind, which
        // keeps it in step with picked. With tile layer A, an object layer and tile layer B, and
        // only B wanted, picked is {false, true}: A uses index 0, the object layer leaves it at 1,
        // and B is read with index 1.
        if (f.kind == layer_kind::tiles && picked[tile_layer++] && !read_tile_layer(f, head, out, chunks, error))
            return false;
        if (f.kind == layer_kind::objects) {
            out.object_layers.emplace_back();
            // Counts only the tile layers taken so far, so a layer left out does not shift the
            // place of the objects above it.
            if (!read_object_layer(f.element, f.hidden, int(out.layers.size()), out.object_layers.back(), error))
                return false;
            // Run after each object layer, so the walk stops at the first one that breaks the
            // bounds instead of reading the rest.
            if (!objects_within_bounds(out, error))
                return false;
        }
    }
    // A fixed-size map already has its cells in its layers here; an infinite one has only loose
    // chunks.
    return !head.infinite || lay_out_chunks(chunks, out, error);
}

static bool read_tmx(const std::string &text, const std::string &wanted, tiled_map &out, std::string &error)
{
    // Both scans must come before Parse, which would otherwise have spent the memory they are
    // there to limit.
    if (!no_entity_declarations(text, error) || !few_enough_elements(text, error))
        return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return fault(error, std::string("is not well-formed XML: ") +
                                shown(text_of(doc.ErrorStr()), 4 * SHOWN_INPUT_BYTES));
    const XMLElement *map = doc.RootElement();
    map_head head;
    // Clears whatever the caller's map held, since the steps below append to its lists. After a
    // failure it may be partly filled.
    out = tiled_map{};
    return map_header(map, head, out, error) && read_tilesets(map, out.tilesets, error) &&
           read_layers(map, head, wanted, out, error);
}

bool tmx_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error)
{
    return read_tmx(text, layer, map, error);
}

bool tmx_to_level(const std::string &text, level &lv, std::string &error)
{
    tiled_map map;
    // place_map needs a tally to fill; it is dropped here because this caller has no use for it.
    import_tally tally;
    return tmx_to_map(text, "", map, error) && place_map(map, import_options{}, lv, tally, error);
}
