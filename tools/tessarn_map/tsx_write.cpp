#include "tools/tessarn_map/tsx_write.h"

#include <tinyxml2.h>

#include "tools/tessarn_map/tiled_rules.h"
#include "view/art_layout.h"

constexpr char TILESET_NAME[] = "tiles";  // as the .tmj export names its tileset too

void print_tileset(tinyxml2::XMLPrinter &out, const atlas_info &atlas, int firstgid)
{
    out.OpenElement("tileset");
    if (firstgid != NO_FIRST_GID)
        out.PushAttribute("firstgid", firstgid);
    else
        out.PushAttribute("version", TILED_FORMAT_VERSION), out.PushAttribute("tiledversion", TILED_VERSION);
    out.PushAttribute("name", TILESET_NAME);
    out.PushAttribute("tilewidth", TILE_IMAGE_PX);
    out.PushAttribute("tileheight", TILE_IMAGE_PX);
    out.PushAttribute("tilecount", atlas.tile_count);
    out.PushAttribute("columns", atlas.columns);
    out.OpenElement("image");
    out.PushAttribute("source", atlas.image.c_str());
    out.PushAttribute("width", atlas.width_px);
    out.PushAttribute("height", atlas.height_px);
    out.CloseElement();
    out.CloseElement();
}

std::string atlas_to_tsx(const atlas_info &atlas)
{
    tinyxml2::XMLPrinter out;
    out.PushHeader(false, true);
    print_tileset(out, atlas, NO_FIRST_GID);
    return out.CStr();
}
