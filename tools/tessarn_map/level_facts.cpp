/*
 * Walks a level it never changes and gives back numbers or message text, with nothing kept between
 * calls; a cell is tested for being empty before its tile number is taken.
 */
#include "tools/tessarn_map/level_facts.h"

#include <algorithm>

#include "io/printable_text.h"
#include "tools/tessarn_map/level_args.h"

int highest_tile(const level &lv)
{
    // Tile 0 is a real tile, so the search starts below it.
    int highest = -1;
    for (const tile_layer &layer : lv.layers)
        for (cell_t cell : layer.cells)
            if (!cell_empty(cell))
                highest = std::max(highest, tile_of(cell));
    for (const object_layer &layer : lv.object_layers)
        for (const level_object &o : layer.objects)
            if (!cell_empty(o.tile))
                highest = std::max(highest, tile_of(o.tile));
    return highest;
}

layer_facts facts_of(const level &lv, int layer)
{
    layer_facts facts;
    for (cell_t cell : lv.layers[layer].cells) {
        if (cell_empty(cell)) {
            ++facts.empty;
            continue;
        }
        ++facts.tiles[tile_of(cell)];
        // The test adds 0 or 1, so a cell flipped two ways still counts once.
        facts.flipped += (cell & CELL_FLIPS) != 0;
    }
    return facts;
}

std::string layer_list(const level &lv)
{
    std::string list;
    // Numbers start at 1, as --layer takes them.
    for (size_t i = 0; i < lv.layers.size(); ++i)
        list += std::string(i ? ", " : " ") + std::to_string(i + 1) + " \"" + shown(lv.layers[i].name) + "\"" +
                (lv.layers[i].hidden ? " (hidden)" : "");
    return list;
}

std::string shapes_text(long long count, object_shape shape)
{
    // The shape's value picks the row, so the rows must keep the order of object_shape.
    static const char *const NAMES[][2] = {{"rectangle", "rectangles"}, {"ellipse", "ellipses"},
                                           {"point", "points"}, {"polygon", "polygons"}, {"polyline", "polylines"}};
    return counted(count, NAMES[int(shape)][0], NAMES[int(shape)][1]);
}
