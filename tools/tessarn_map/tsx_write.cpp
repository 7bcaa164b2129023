/*
 * Prints <tileset> elements, either inside a map or as a .tsx file of their own. atlas_tileset
 * describes the atlas as a map_tileset, print_tileset prints any such description, and
 * atlas_to_tsx joins the two after adding probabilities and terrain sets. The printer writes as it
 * is called, so an element's attributes must be pushed before a child is opened in it.
 */
#include "tools/tessarn_map/tsx_write.h"

#include <tinyxml2.h>

#include "tools/tessarn_map/tiled_rules.h"
#include "tools/tessarn_map/tsx_terrains.h"
#include "view/art_layout.h"

constexpr char TILESET_NAME[] = "tiles";  // the atlas's name, in the .tsx and in a map

// Leaves tsx empty and margin and spacing at 0, so print_tileset takes the image form and omits
// both attributes.
map_tileset atlas_tileset(const atlas_info &atlas)
{
    map_tileset tileset;
    tileset.name = TILESET_NAME;
    tileset.image = atlas.image;
    tileset.image_w = atlas.width_px, tileset.image_h = atlas.height_px;
    tileset.tile_w = tileset.tile_h = TILE_IMAGE_PX;
    tileset.tile_count = atlas.tile_count;
    tileset.columns = atlas.columns;
    return tileset;
}

void print_tileset(tinyxml2::XMLPrinter &out, const map_tileset &tileset, int firstgid)
{
    out.OpenElement("tileset");
    if (firstgid != NO_FIRST_GID)
        out.PushAttribute("firstgid", firstgid);
    else
        out.PushAttribute("version", TILED_FORMAT_VERSION), out.PushAttribute("tiledversion", TILED_VERSION);
    // With a .tsx named, the element ends here: the image, sizes and terrains are left to that
    // file.
    if (!tileset.tsx.empty()) {
        out.PushAttribute("source", tileset.tsx.c_str());
        out.CloseElement();
        return;
    }
    out.PushAttribute("name", tileset.name.c_str());
    out.PushAttribute("tilewidth", tileset.tile_w);
    out.PushAttribute("tileheight", tileset.tile_h);
    // Tiled leaves out a spacing or margin of 0, and so does this.
    if (tileset.spacing != 0)
        out.PushAttribute("spacing", tileset.spacing);
    if (tileset.margin != 0)
        out.PushAttribute("margin", tileset.margin);
    out.PushAttribute("tilecount", tileset.tile_count);
    out.PushAttribute("columns", tileset.columns);
    out.OpenElement("image");
    out.PushAttribute("source", tileset.image.c_str());
    out.PushAttribute("width", tileset.image_w);
    out.PushAttribute("height", tileset.image_h);
    out.CloseElement();
    print_tsx_terrains(out, tileset.probabilities, tileset.terrain_sets);
    out.CloseElement();
}

std::string atlas_to_tsx(const atlas_info &atlas, const std::vector<tile_probability> &probabilities,
                         const std::vector<wang_set> &terrain_sets)
{
    tinyxml2::XMLPrinter out;
    // No byte order mark, but an XML declaration.
    out.PushHeader(false, true);
    map_tileset tileset = atlas_tileset(atlas);
    tileset.probabilities = probabilities;
    tileset.terrain_sets = terrain_sets;
    print_tileset(out, tileset, NO_FIRST_GID);
    // CStr points into the printer's own buffer; the returned string copies it before the printer
    // goes.
    return out.CStr();
}
