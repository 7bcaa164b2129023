// JSON from an outside file, read with limits: the nesting and the objects
// are counted while the parser runs, so no value deeper than MAX_JSON_DEPTH
// is ever built, nothing later recurses over untrusted depth, no more than
// MAX_JSON_OBJECTS objects are ever held, and each message
// names the field, or the line and column, at fault.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

constexpr size_t MAX_JSON_DEPTH = 64;  // arrays and objects inside each other; a Tiled map nests 4, groups a few more
constexpr size_t MAX_JSON_OBJECTS = size_t(1) << 20;  // {...} in all: each costs some 100 bytes held, and a map's objects stay far below

// Parses text into value; false with the fault in error.
bool parse_json(const std::string &text, nlohmann::json &value, std::string &error);

// A value as a message shows it: a number, true, false or null as JSON,
// text quoted, cut short and escaped, an array or object by its size.
std::string describe(const nlohmann::json &value);
