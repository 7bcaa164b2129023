/*
 * Prints a level as TMX text through a tinyxml2 printer kept in memory. The parts go out strictly
 * in document order: open_map leaves <map> open, the tileset and the layers are printed inside it,
 * and level_to_tmx closes it. Layer ids are handed out while printing, and the header's
 * nextlayerid relies on that numbering. The caller's text is set only after everything has
 * succeeded.
 */
#include "tools/tessarn_map/tmx_write.h"

#include <tinyxml2.h>

#include "tools/tessarn_map/tiled_rules.h"
#include "tools/tessarn_map/tmx_objects.h"
#include "tools/tessarn_map/tsx_write.h"

namespace {

// The printer whose every control byte but the line end goes out as a
// character reference: a CR would come back a line end, a tab in an
// attribute a space, and the others are no characters of XML's, while
// the references come back as the very bytes.
class exact_printer : public tinyxml2::XMLPrinter {
protected:
    // Copies runs of ordinary bytes unchanged and breaks them at each control byte: a, tab, b goes
    // out as "a", "&#9;" and "b". The printer escapes markup characters before text gets here, so
    // the '&' of a reference is not escaped again.
    void Write(const char *data, size_t size) override
    {
        size_t from = 0;
        for (size_t i = 0; i < size; ++i) {
            // Without the cast, bytes of UTF-8 sequences could be negative where char is signed,
            // and would pass for control bytes.
            const unsigned char c = static_cast<unsigned char>(data[i]);
            if (c >= ' ' || c == '\n')
                continue;
            XMLPrinter::Write(data + from, i - from);
            const std::string reference = "&#" + std::to_string(c) + ";";
            XMLPrinter::Write(reference.data(), reference.size());
            from = i + 1;
        }
        // The run after the last control byte, or the whole text if there was none.
        XMLPrinter::Write(data + from, size - from);
    }
};

}  // namespace

// Lists the cells row by row from the top left, x running fastest, so on a level 3 wide the cell
// (0, 1) comes fourth.
static std::vector<uint32_t> gids_by_rows(const level &lv, const tile_layer &layer)
{
    std::vector<uint32_t> gids;
    gids.reserve(layer_cells(lv));
    for (int y = 0; y < lv.height; ++y)
        for (int x = 0; x < lv.width; ++x)
            gids.push_back(gid_of_cell(layer.cells[cell_index(lv, x, y)]));
    return gids;
}

static void open_map(tinyxml2::XMLPrinter &out, const level &lv, const map_tileset &tileset)
{
    const cell_px cell = exported_cell(lv, tileset.tile_w, tileset.tile_h);
    out.OpenElement("map");
    out.PushAttribute("version", TILED_FORMAT_VERSION);
    out.PushAttribute("tiledversion", TILED_VERSION);
    out.PushAttribute("orientation", ORTHOGONAL);
    out.PushAttribute("renderorder", "right-down");
    out.PushAttribute("width", lv.width);
    out.PushAttribute("height", lv.height);
    out.PushAttribute("tilewidth", cell.w);
    out.PushAttribute("tileheight", cell.h);
    out.PushAttribute("infinite", 0);
    // print_layers numbers from 1 without gaps, so two tile layers and one object layer use 1 to 3
    // and the next free id is 4.
    out.PushAttribute("nextlayerid", int(lv.layers.size() + lv.object_layers.size()) + 1);
    out.PushAttribute("nextobjectid", lv.next_object_id);
}

static bool print_tile_layer(tinyxml2::XMLPrinter &out, const level &lv, const tile_layer &layer, int id,
                             layer_encoding encoding, std::string &error)
{
    std::string data;
    // Packs the cells before the element is opened, so a failure leaves no half-written layer in
    // the printer.
    if (!gids_to_text(gids_by_rows(lv, layer), lv.width, encoding, data, error))
        return false;
    out.OpenElement("layer");
    out.PushAttribute("id", id);
    out.PushAttribute("name", layer.name.c_str());
    out.PushAttribute("width", lv.width);
    out.PushAttribute("height", lv.height);
    if (layer.hidden)
        out.PushAttribute("visible", 0);
    out.OpenElement("data");
    out.PushAttribute("encoding", encoding == layer_encoding::csv ? "csv" : "base64");
    if (compression_of(encoding) != layer_compression::none)
        out.PushAttribute("compression", compression_name(compression_of(encoding)));
    out.PushText(data.c_str());
    out.CloseElement();
    out.CloseElement();
    return true;
}

// Tiled's order of layers, bottom first: each object layer follows the
// tile layers below it.
static bool print_layers(tinyxml2::XMLPrinter &out, const level &lv, layer_encoding encoding, std::string &error)
{
    int id = 1;
    // Runs one step past the last tile layer to reach objects that lie above them all. With two
    // tile layers and objects above one, the ids are 1 for the lower tiles, 2 for the objects and
    // 3 for the upper tiles. An above_tile_layers value has to lie from 0 to the number of tile
    // layers to be matched.
    for (size_t below = 0; below <= lv.layers.size(); ++below) {
        for (const object_layer &objects : lv.object_layers)
            if (size_t(objects.above_tile_layers) == below)
                print_object_layer(out, objects, id++);
        if (below < lv.layers.size() && !print_tile_layer(out, lv, lv.layers[below], id++, encoding, error))
            return false;
    }
    return true;
}

bool level_to_tmx(const level &lv, const map_tileset &tileset, layer_encoding encoding, std::string &text,
                  std::string &error)
{
    exact_printer out;
    // No byte order mark, but an XML declaration.
    out.PushHeader(false, true);
    open_map(out, lv, tileset);
    print_tileset(out, tileset, FIRST_GID);
    if (!print_layers(out, lv, encoding, error))
        return false;
    out.CloseElement();
    text = out.CStr();
    return true;
}
