// The map formats tessarn-map reads and writes, one row each, by the
// ending of the file's name: import and export both look them up here.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"
#include "tools/tessarn_map/tool_args.h"

struct map_format {
    const char *extension;  // lower case, with its dot
    // The map's tile layers (the one named layer, if given), object layers
    // and tilesets from the file's text; false with the fault in error.
    bool (*read)(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
    // Writes the level to line.files[1], and any file that goes beside it;
    // false with the fault in error.
    bool (*write)(const command_line &line, const level &lv, std::string &error);
    bool layer_encodings;   // export takes --encoding for it
    bool one_layer;         // it holds one layer, which export's --layer picks
};

// The endings as the messages list them.
extern const char FORMAT_ENDINGS[];

// The format of a file by its name's ending, nullptr if there is none.
const map_format *format_of(const std::string &path);
