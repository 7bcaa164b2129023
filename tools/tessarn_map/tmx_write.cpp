#include "tools/tessarn_map/tmx_write.h"

#include <tinyxml2.h>

#include "tools/tessarn_map/tiled_rules.h"
#include "tools/tessarn_map/tsx_write.h"

static std::vector<uint32_t> gids_by_rows(const map_cells_t &cells)
{
    std::vector<uint32_t> gids;
    gids.reserve(MAP_RECORD_CELLS);
    for (int y = 0; y < MAP_RECORD_SIDE; ++y)
        for (int x = 0; x < MAP_RECORD_SIDE; ++x)
            gids.push_back(gid_of_tile(cells[record_index(x, y)]));
    return gids;
}

static void open_map(tinyxml2::XMLPrinter &out, const map_tileset &tileset)
{
    out.OpenElement("map");
    out.PushAttribute("version", TILED_FORMAT_VERSION);
    out.PushAttribute("tiledversion", TILED_VERSION);
    out.PushAttribute("orientation", ORTHOGONAL);
    out.PushAttribute("renderorder", "right-down");
    out.PushAttribute("width", MAP_RECORD_SIDE);
    out.PushAttribute("height", MAP_RECORD_SIDE);
    out.PushAttribute("tilewidth", tileset.tile_w);
    out.PushAttribute("tileheight", tileset.tile_h);
    out.PushAttribute("infinite", 0);
    out.PushAttribute("nextlayerid", 2);
    out.PushAttribute("nextobjectid", 1);
}

bool cells_to_tmx(const map_cells_t &cells, const map_tileset &tileset, layer_encoding encoding, std::string &text,
                  std::string &error)
{
    std::string data;
    if (!gids_to_text(gids_by_rows(cells), MAP_RECORD_SIDE, encoding, data, error))
        return false;
    tinyxml2::XMLPrinter out;
    out.PushHeader(false, true);
    open_map(out, tileset);
    print_tileset(out, tileset, FIRST_GID);
    out.OpenElement("layer");
    out.PushAttribute("id", 1);
    out.PushAttribute("name", LAYER_NAME);
    out.PushAttribute("width", MAP_RECORD_SIDE);
    out.PushAttribute("height", MAP_RECORD_SIDE);
    out.OpenElement("data");
    out.PushAttribute("encoding", encoding == layer_encoding::csv ? "csv" : "base64");
    if (compression_of(encoding) != layer_compression::none)
        out.PushAttribute("compression", compression_name(compression_of(encoding)));
    out.PushText(data.c_str());
    out.CloseElement();
    out.CloseElement();
    out.CloseElement();
    text = out.CStr();
    return true;
}
