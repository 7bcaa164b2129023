/*
 * Builds levels in memory for the tool tests, and reads and writes level files for them.
 * rich_level covers many features at once, while every_shape_level builds by hand the level that
 * the text in EVERY_SHAPE_TMX describes, so the two must be changed together. Both put their
 * objects together with object_of and finish with level_rebuilt once everything else is set.
 */
#include "tests/tool_levels.h"

#include <unistd.h>

#include "map/level_file.h"
#include "tests/tool_harness.h"

bool tiled_installed() { return access(TILED_BINARY, X_OK) == 0; }

level read_level(const std::string &path)
{
    level lv;
    std::string why;
    // A failed read is recorded but does not stop the test, so the caller still gets lv, in
    // whatever state the read left it.
    EXPECT_EQ(read_level_file(path.c_str(), lv, &why), map_read_result::ok) << path << ": " << why;
    return lv;
}

void write_level(const std::string &path, const level &lv)
{
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    write_file(path, std::string(bytes.begin(), bytes.end()));
}

// Sets only the fields that the callers give for each object; size, points, type, tile and the
// rest keep their defaults until the caller fills them in.
level_object object_of(uint32_t id, const char *name, object_shape shape, double x, double y)
{
    level_object o;
    o.id = id, o.name = name, o.shape = shape, o.x = x, o.y = y;
    return o;
}

// Three tile layers (the middle one hidden) with every flip and empty
// cells, an object layer between the tile layers and one on top, and an
// object of every shape; its properties in the order of their names, as
// Tiled keeps them.
level rich_level()
{
    level lv = make_level(12, 9, 3, tile_cell(0));
    lv.cell_w_px = 16, lv.cell_h_px = 24;
    const char *names[] = {"ground", "props", "roof"};
    for (int l = 0; l < 3; ++l)
        lv.layers[l].name = names[l];
    lv.layers[1].hidden = true;
    for (int x = 0; x < lv.width; ++x)
        for (int y = 0; y < lv.height; ++y) {
            // The sums 0 to 7 run through each combination of the three flip bits at the top of
            // the cell: x 2 and y 3 give 5, which is FLIP_H with FLIP_D. The cast comes before the
            // shift because 7 << 29 does not fit in an int.
            const cell_t flips = cell_t((x + y) % 8) << 29;
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell((x + 3 * y) % 7) | flips;
            if ((x + y) % 3 == 0)
                lv.layers[1].cells[cell_index(lv, x, y)] = tile_cell(9) | flips;
            // The diagonal ends at the map's height, so x runs from 0 to 8 and the tiles from 300
            // down to 292.
            if (x == y)
                lv.layers[2].cells[cell_index(lv, x, y)] = tile_cell(300 - x);
        }
    level_object box = object_of(1, "door", object_shape::rectangle, 16, 24);
    box.type = "trigger", box.width = 32, box.height = 48, box.rotation = 30;
    box.properties = {{"count", "int", "3"}, {"label", "string", "two words"}, {"ratio", "float", "0.5"},
                      {"solid", "bool", "true"}};
    level_object hidden = object_of(3, "secret", object_shape::ellipse, 40.5, 12.25);
    hidden.width = 20, hidden.height = 10, hidden.visible = false;
    level_object polygon = object_of(4, "pond", object_shape::polygon, 64, 72);
    // Points are offsets from the object's own x and y, so the second corner lies at 96, 72.
    polygon.points = {{0, 0}, {32, 0}, {16, 24.5}};
    level_object path = object_of(5, "path", object_shape::polyline, 8, 8);
    path.points = {{0, 0}, {-8, 16}, {40, 20}};
    level_object tile = object_of(6, "chest", object_shape::rectangle, 100, 150);
    tile.tile = tile_cell(5) | FLIP_H, tile.width = 40, tile.height = 40;
    // The flag after the name hides the layer, and the number says how many tile layers lie below
    // it: 1 puts spawns just above the ground, 3 puts paths on top.
    lv.object_layers = {{"spawns", false, 1, {box, object_of(2, "start", object_shape::point, 24, 36), hidden}},
                        {"paths", true, 3, {polygon, path, tile}}};
    // One above the highest object id used, which is 6.
    lv.next_object_id = 7;
    level_rebuilt(lv);
    return lv;
}

// A map written as Tiled writes one: every flip, an empty cell, a group,
// and every object shape with properties, a tile object, a text object.
const char EVERY_SHAPE_TMX[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="24" infinite="0" nextlayerid="6" nextobjectid="9">
 <tileset firstgid="1" name="t" tilewidth="40" tileheight="40" tilecount="16" columns="4">
  <image source="set.png" width="160" height="160"/>
 </tileset>
 <layer id="1" name="Ground" width="3" height="2">
  <data encoding="csv">1,2147483650,1073741827,
536870916,3758096389,0</data>
 </layer>
 <group id="2" name="Above" visible="0">
  <objectgroup id="3" name="Things">
   <object id="1" name="door" type="trigger" x="16" y="24.5" width="32" height="48" rotation="90">
    <properties>
     <property name="count" type="int" value="3"/>
     <property name="note">two
lines</property>
     <property name="solid" type="bool" value="true"/>
    </properties>
   </object>
   <object id="2" name="start" x="8" y="8"><point/></object>
   <object id="3" x="1" y="2" width="3" height="4" visible="0"><ellipse/></object>
   <object id="4" name="pond" x="30" y="30"><polygon points="0,0 32,0 16,24.5"/></object>
   <object id="5" name="path" x="5" y="5"><polyline points="0,0 -8,16"/></object>
   <object id="6" name="chest" gid="2147483654" x="20" y="40" width="40" height="40"/>
   <object id="7" name="sign" x="2" y="3" width="50" height="20"><text>Hello</text></object>
   <object name="old" x="1" y="1"/>
  </objectgroup>
  <layer id="4" name="Top" width="3" height="2">
   <data encoding="csv">0,0,7,0,0,0</data>
  </layer>
 </group>
</map>
)";

level every_shape_level()
{
    level lv = make_level(3, 2, 2, CELL_EMPTY);
    lv.cell_w_px = 16, lv.cell_h_px = 24;
    // Top is hidden only through its group, which has visible="0"; the group itself leaves no
    // other trace here, and its object layer is hidden likewise.
    lv.layers[0].name = "Ground", lv.layers[1].name = "Top", lv.layers[1].hidden = true;
    // The tileset's firstgid is 1, so a gid without its flip bits is one more than the tile:
    // 2147483650 is 0x80000002, tile 1 with FLIP_H, and 0 is an empty cell.
    const cell_t ground[] = {tile_cell(0), tile_cell(1) | FLIP_H, tile_cell(2) | FLIP_V,
                             tile_cell(3) | FLIP_D, tile_cell(4) | FLIP_H | FLIP_V | FLIP_D, CELL_EMPTY};
    // The values run row by row, three to a row: i = 4 is column 1 of row 1.
    for (int i = 0; i < 6; ++i)
        lv.layers[0].cells[cell_index(lv, i % 3, i / 3)] = ground[i];
    lv.layers[1].cells[cell_index(lv, 2, 0)] = tile_cell(6);
    level_object door = object_of(1, "door", object_shape::rectangle, 16, 24.5);
    door.type = "trigger", door.width = 32, door.height = 48, door.rotation = 90;
    // The note has no type in the text and so counts as a string, its line break kept.
    door.properties = {{"count", "int", "3"}, {"note", "string", "two\nlines"}, {"solid", "bool", "true"}};
    level_object ellipse = object_of(3, "", object_shape::ellipse, 1, 2);
    ellipse.width = 3, ellipse.height = 4, ellipse.visible = false;
    level_object pond = object_of(4, "pond", object_shape::polygon, 30, 30);
    pond.points = {{0, 0}, {32, 0}, {16, 24.5}};
    level_object path = object_of(5, "path", object_shape::polyline, 5, 5);
    path.points = {{0, 0}, {-8, 16}};
    level_object chest = object_of(6, "chest", object_shape::rectangle, 20, 40);
    chest.tile = tile_cell(5) | FLIP_H, chest.width = 40, chest.height = 40;
    // The text object becomes a plain rectangle of its size; its words are not kept.
    level_object sign = object_of(7, "sign", object_shape::rectangle, 2, 3);
    sign.width = 50, sign.height = 20;
    // The last object has no id in the text, so it takes the map's nextobjectid, 9, and the next
    // free id becomes 10.
    lv.object_layers = {{"Things", true, 1,
                         {door, object_of(2, "start", object_shape::point, 8, 8), ellipse, pond, path, chest, sign,
                          object_of(9, "old", object_shape::rectangle, 1, 1)}}};
    lv.next_object_id = 10;
    level_rebuilt(lv);
    return lv;
}
