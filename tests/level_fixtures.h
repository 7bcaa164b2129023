// Levels the level tests share: one with objects of every shape, cells
// that differ from their neighbours, and the comparison of two levels in
// everything a level's file keeps.
#pragma once
#include <gtest/gtest.h>

#include "map/level.h"

inline void expect_same_objects(const level_object &a, const level_object &b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.tile, b.tile);
    EXPECT_EQ(a.visible, b.visible);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].x, b.points[i].x);
        EXPECT_EQ(a.points[i].y, b.points[i].y);
    }
    ASSERT_EQ(a.properties.size(), b.properties.size());
    for (size_t i = 0; i < a.properties.size(); ++i) {
        EXPECT_EQ(a.properties[i].name, b.properties[i].name);
        EXPECT_EQ(a.properties[i].type, b.properties[i].type);
        EXPECT_EQ(a.properties[i].value, b.properties[i].value);
    }
}

inline void expect_same_level(const level &a, const level &b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.cell_w_px, b.cell_w_px);
    EXPECT_EQ(a.cell_h_px, b.cell_h_px);
    EXPECT_EQ(a.next_object_id, b.next_object_id);
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t i = 0; i < a.layers.size(); ++i) {
        EXPECT_EQ(a.layers[i].name, b.layers[i].name);
        EXPECT_EQ(a.layers[i].hidden, b.layers[i].hidden);
        EXPECT_EQ(a.layers[i].cells, b.layers[i].cells) << "layer " << i;
    }
    ASSERT_EQ(a.object_layers.size(), b.object_layers.size());
    for (size_t i = 0; i < a.object_layers.size(); ++i) {
        const object_layer &x = a.object_layers[i], &y = b.object_layers[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.hidden, y.hidden);
        EXPECT_EQ(x.above_tile_layers, y.above_tile_layers);
        ASSERT_EQ(x.objects.size(), y.objects.size());
        for (size_t k = 0; k < x.objects.size(); ++k)
            expect_same_objects(x.objects[k], y.objects[k]);
    }
    EXPECT_EQ(a.content, b.content);
}

// Cells that differ from their neighbours, each layer in its own way.
inline void spread(level &lv)
{
    for (size_t l = 0; l < lv.layers.size(); ++l)
        for (size_t i = 0; i < lv.layers[l].cells.size(); ++i)
            lv.layers[l].cells[i] = tile_cell(int((i * 7919 + l * 31) % 65536));
    level_rebuilt(lv);
}

inline level with_objects(level lv)
{
    object_layer spawns{"spawns", false, 1, {}};
    level_object start;
    start.id = 1, start.name = "start", start.type = "spawn", start.shape = object_shape::point;
    start.x = 60.5, start.y = 100.25;
    start.properties = {{"team", "string", "red"}, {"lives", "int", "3"}, {"note", "string", "caf\xc3\xa9 \x01"}};
    level_object trigger;
    trigger.id = 7, trigger.name = "door", trigger.shape = object_shape::rectangle;
    trigger.x = -4, trigger.y = 8, trigger.width = 80, trigger.height = 40, trigger.rotation = 33.5, trigger.visible = false;
    level_object path;
    path.id = 8, path.shape = object_shape::polyline, path.points = {{0, 0}, {40, 0}, {40, 1e-3}};
    level_object fence;
    fence.id = 9, fence.shape = object_shape::polygon, fence.points = {{0, 0}, {10, 0}, {5, 9}};
    level_object statue;
    statue.id = 10, statue.shape = object_shape::ellipse, statue.width = 30, statue.height = 20;
    statue.tile = tile_cell(12) | FLIP_H;
    spawns.objects = {start, trigger, path, fence, statue};
    lv.object_layers = {spawns, object_layer{"empty", true, 0, {}}};
    lv.next_object_id = 11;
    lv.cell_w_px = lv.cell_h_px = 32;
    return lv;
}
