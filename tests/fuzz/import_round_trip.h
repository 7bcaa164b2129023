// What every import fuzzer holds the importer to: a refusal always says
// why, without a raw control character, and an accepted input makes a
// level that exports to a text importing to the very same level: every
// layer, cell, flip and object, or the one layer a CSV holds.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>

#include "map/level.h"

inline void hold(bool holds)
{
    if (!holds)
        std::abort();
}

inline bool printable(const std::string &text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

inline bool same_objects(const level_object &a, const level_object &b)
{
    bool same = a.id == b.id && a.name == b.name && a.type == b.type && a.x == b.x && a.y == b.y &&
                a.width == b.width && a.height == b.height && a.rotation == b.rotation && a.shape == b.shape &&
                a.tile == b.tile && a.visible == b.visible && a.points.size() == b.points.size() &&
                a.properties.size() == b.properties.size();
    for (size_t i = 0; same && i < a.points.size(); ++i)
        same = a.points[i].x == b.points[i].x && a.points[i].y == b.points[i].y;
    for (size_t i = 0; same && i < a.properties.size(); ++i)
        same = a.properties[i].name == b.properties[i].name && a.properties[i].type == b.properties[i].type &&
               a.properties[i].value == b.properties[i].value;
    return same;
}

inline bool same_object_layers(const level &a, const level &b)
{
    if (a.object_layers.size() != b.object_layers.size() || a.next_object_id != b.next_object_id)
        return false;
    for (size_t l = 0; l < a.object_layers.size(); ++l) {
        const object_layer &x = a.object_layers[l], &y = b.object_layers[l];
        if (x.name != y.name || x.hidden != y.hidden || x.above_tile_layers != y.above_tile_layers ||
            x.objects.size() != y.objects.size())
            return false;
        for (size_t i = 0; i < x.objects.size(); ++i)
            if (!same_objects(x.objects[i], y.objects[i]))
                return false;
    }
    return true;
}

// The whole level, or its first layer's cells alone.
inline bool same_level(const level &a, const level &b, bool whole)
{
    if (a.width != b.width || a.height != b.height || a.layers[0].cells != b.layers[0].cells)
        return false;
    if (!whole)
        return true;
    if (a.layers.size() != b.layers.size())
        return false;
    // The cell size is the unit of the objects' places; a level without objects takes its tileset's.
    const bool placed = std::any_of(a.object_layers.begin(), a.object_layers.end(),
                                    [](const object_layer &l) { return !l.objects.empty(); });
    if (placed && (a.cell_w_px != b.cell_w_px || a.cell_h_px != b.cell_h_px))
        return false;
    for (size_t l = 0; l < a.layers.size(); ++l)
        if (a.layers[l].name != b.layers[l].name || a.layers[l].hidden != b.layers[l].hidden ||
            a.layers[l].cells != b.layers[l].cells)
            return false;
    return same_object_layers(a, b);
}

// import(text, level, error) -> bool; export_again(level) -> text.
template <class Import, class Export>
void import_round_trip(const std::string &text, Import import, Export export_again, bool whole)
{
    level lv;
    std::string error;
    if (!import(text, lv, error)) {
        hold(!error.empty() && printable(error));
        return;
    }
    hold(level_size_allowed(lv.width, lv.height, (long long)lv.layers.size()));
    hold(lv.content == level_content(lv));
    level again;
    hold(import(export_again(lv), again, error));
    hold(same_level(lv, again, whole));
}
