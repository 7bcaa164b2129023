#include "tools/tessarn_map/level_place.h"

#include <algorithm>

level placed_level(const level &from, int width, int height, int at_x, int at_y, cell_t fill)
{
    level to = make_level(width, height, int(from.layers.size()), fill);
    to.cell_w_px = from.cell_w_px, to.cell_h_px = from.cell_h_px;
    to.object_layers = from.object_layers;
    to.next_object_id = from.next_object_id;
    // The columns and rows of from that land in to.
    const int x1 = std::max(0, -at_x), x2 = std::min(from.width, width - at_x);
    const int y1 = std::max(0, -at_y), y2 = std::min(from.height, height - at_y);
    for (size_t l = 0; l < from.layers.size(); ++l) {
        to.layers[l].name = from.layers[l].name;
        to.layers[l].hidden = from.layers[l].hidden;
        // A column's cells lie together in both levels, so each column is one copy.
        for (int x = x1; x < x2 && y1 < y2; ++x) {
            const auto column = from.layers[l].cells.begin() + cell_index(from, x, y1);
            std::copy(column, column + (y2 - y1), to.layers[l].cells.begin() + cell_index(to, x + at_x, y1 + at_y));
        }
    }
    for (object_layer &layer : to.object_layers)
        for (level_object &o : layer.objects) {
            o.x += double(at_x) * to.cell_w_px;
            o.y += double(at_y) * to.cell_h_px;
        }
    level_rebuilt(to);
    return to;
}
