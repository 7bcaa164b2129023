// Levels the level tests share: one with objects of every shape, cells
// that differ from their neighbours, and the comparison of two levels in
// everything a level's file keeps.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "map/level.h"

// Every field of two objects, or two levels, alike, each difference named.
inline void expect_same_objects(const level_object &a, const level_object &b, const std::string &at = "")
{
    EXPECT_EQ(a.id, b.id) << at;
    EXPECT_EQ(a.name, b.name) << at;
    EXPECT_EQ(a.type, b.type) << at;
    EXPECT_EQ(a.x, b.x) << at;
    EXPECT_EQ(a.y, b.y) << at;
    EXPECT_EQ(a.width, b.width) << at;
    EXPECT_EQ(a.height, b.height) << at;
    EXPECT_EQ(a.rotation, b.rotation) << at;
    // As numbers, so a failed comparison prints the two shape values readably.
    EXPECT_EQ(int(a.shape), int(b.shape)) << at;
    EXPECT_EQ(a.tile, b.tile) << at;
    EXPECT_EQ(a.visible, b.visible) << at;
    // A fatal check, since the loop below indexes both lists with one counter. It returns from
    // this function alone, so the properties go unchecked while the caller carries on.
    ASSERT_EQ(a.points.size(), b.points.size()) << at;
    for (size_t i = 0; i < a.points.size(); ++i)
        EXPECT_TRUE(a.points[i].x == b.points[i].x && a.points[i].y == b.points[i].y) << at << " point " << i;
    ASSERT_EQ(a.properties.size(), b.properties.size()) << at;
    for (size_t i = 0; i < a.properties.size(); ++i) {
        EXPECT_EQ(a.properties[i].name, b.properties[i].name) << at;
        EXPECT_EQ(a.properties[i].type, b.properties[i].type) << at << " " << a.properties[i].name;
        EXPECT_EQ(a.properties[i].value, b.properties[i].value) << at << " " << a.properties[i].name;
    }
}

// Counts are checked with ASSERT before the loops that index by them, and plain fields with
// EXPECT, so one run reports as many differences as it can. An object whose points or properties
// differ in number ends only its own comparison, and the next object is still compared.
inline void expect_same_level(const level &a, const level &b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.cell_w_px, b.cell_w_px);
    EXPECT_EQ(a.cell_h_px, b.cell_h_px);
    EXPECT_EQ(a.next_object_id, b.next_object_id);
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t l = 0; l < a.layers.size(); ++l) {
        EXPECT_EQ(a.layers[l].name, b.layers[l].name) << "layer " << l;
        EXPECT_EQ(a.layers[l].hidden, b.layers[l].hidden) << "layer " << l;
        // Compared as one truth value, so a failure names the layer and prints no cell values.
        EXPECT_TRUE(a.layers[l].cells == b.layers[l].cells) << "the cells of layer " << l;
    }
    ASSERT_EQ(a.object_layers.size(), b.object_layers.size());
    for (size_t l = 0; l < a.object_layers.size(); ++l) {
        const object_layer &x = a.object_layers[l], &y = b.object_layers[l];
        EXPECT_EQ(x.name, y.name) << "object layer " << l;
        EXPECT_EQ(x.hidden, y.hidden) << "object layer " << l;
        EXPECT_EQ(x.above_tile_layers, y.above_tile_layers) << "object layer " << l;
        ASSERT_EQ(x.objects.size(), y.objects.size()) << "object layer " << l;
        for (size_t i = 0; i < x.objects.size(); ++i)
            expect_same_objects(x.objects[i], y.objects[i], "object " + x.objects[i].name);
    }
    EXPECT_EQ(a.content, b.content) << "the content hash";
}

// Cells that differ from their neighbours, each layer in its own way.
inline void spread(level &lv)
{
    // 7919 is odd, so a layer's tile numbers repeat only after 65536 cells. Cell 1 gets 7919 in
    // layer 0 and 7950 in layer 1; cell 9 of layer 0 gets 71271 - 65536 = 5735.
    for (size_t l = 0; l < lv.layers.size(); ++l)
        for (size_t i = 0; i < lv.layers[l].cells.size(); ++i)
            lv.layers[l].cells[i] = tile_cell(int((i * 7919 + l * 31) % 65536));
    // The loop writes the cells directly, so this call has to follow the last write.
    level_rebuilt(lv);
}

// Works on its own copy of the level and replaces any object layers that came with it, leaving the
// tile layers as they are.
inline level with_objects(level lv)
{
    object_layer spawns{"spawns", false, 1, {}};
    level_object start;
    start.id = 1, start.name = "start", start.type = "spawn", start.shape = object_shape::point;
    start.x = 60.5, start.y = 100.25;
    // Values are text whatever their type says. The note holds a two-byte UTF-8 letter and a
    // control byte, which a file must bring back unchanged.
    start.properties = {{"team", "string", "red"}, {"lives", "int", "3"}, {"note", "string", "caf\xc3\xa9 \x01"}};
    level_object trigger;
    // The id jumps from 1 to 7, so ids rebuilt from list positions would show up as a difference.
    trigger.id = 7, trigger.name = "door", trigger.shape = object_shape::rectangle;
    trigger.x = -4, trigger.y = 8, trigger.width = 80, trigger.height = 40, trigger.rotation = 33.5, trigger.visible = false;
    level_object path;
    // 0.001 has no exact binary form, so a coordinate written with too few digits comes back
    // different.
    path.id = 8, path.shape = object_shape::polyline, path.points = {{0, 0}, {40, 0}, {40, 1e-3}};
    level_object fence;
    fence.id = 9, fence.shape = object_shape::polygon, fence.points = {{0, 0}, {10, 0}, {5, 9}};
    level_object statue;
    statue.id = 10, statue.shape = object_shape::ellipse, statue.width = 30, statue.height = 20;
    // The flip flag shares the value with the tile number, so losing either one fails the
    // comparison.
    statue.tile = tile_cell(12) | FLIP_H;
    spawns.objects = {start, trigger, path, fence, statue};
    // The second layer is hidden and has no objects, so a reader or writer that drops empty layers
    // is noticed.
    lv.object_layers = {spawns, object_layer{"empty", true, 0, {}}};
    // One past the highest id used above, 10.
    lv.next_object_id = 11;
    lv.cell_w_px = lv.cell_h_px = 32;
    return lv;
}
