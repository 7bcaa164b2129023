// tessarn-map tiled-extension: the Tiled extension installed with the
// program (tools/tiled_extension/), found from the binary's place, and its
// copy into the folder Tiled loads extensions from.
#pragma once
#include <string>
#include <vector>

extern const char TILED_EXTENSION_HELP[];

int run_tiled_extension(const std::vector<std::string> &args);
