// Levels the tool tests lay down, read back and compare field by field,
// and Tiled run without a display: a level of three layers with every flip
// and object shape, and a map as Tiled writes one with the level it holds.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/level.h"
#include "tests/level_fixtures.h"

inline const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};  // Tiled's environment, no display

bool tiled_installed();
// The level in a file, which must load.
level read_level(const std::string &path);
// The level's file, as every program of ours writes it.
void write_level(const std::string &path, const level &lv);

level_object object_of(uint32_t id, const char *name, object_shape shape, double x, double y);
// Three tile layers (the middle one hidden) with every flip and empty
// cells, an object layer between the tile layers and one on top, and an
// object of every shape; its properties in the order of their names, as
// Tiled keeps them.
level rich_level();

// A map written as Tiled writes one: every flip, an empty cell, a group,
// and every object shape with properties, a tile object, a text object;
// and the level import makes of it.
extern const char EVERY_SHAPE_TMX[];
level every_shape_level();
