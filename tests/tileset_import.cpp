/*
 * Runs the tessarn-map binary in a fresh temporary folder and returns the bytes of the tile.dat it
 * wrote. tiles_imported_from only supplies the callback that writes the picture; tileset_imported
 * does the rest and removes the folder.
 */
#include "tests/tileset_import.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/png_files.h"

std::vector<uint8_t> tileset_imported(const std::function<bool(const std::string &dir)> &lay_down, const std::string &name)
{
    char folder[] = "/tmp/tessarn-tileset-XXXXXX";
    if (!mkdtemp(folder))
        return {};
    const std::string dir = folder, in = dir + "/" + name, dat = dir + "/tile.dat";
    std::vector<uint8_t> bytes;
    // A false from lay_down skips the import, and the result stays empty.
    if (lay_down(dir) &&
        std::system(("'" TESSARN_MAP_BINARY "' tiles import '" + in + "' '" + dat + "' > /dev/null").c_str()) == 0) {
        std::ifstream file(dat, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return bytes;
}

std::vector<uint8_t> tiles_imported_from(int w, int h, const std::vector<uint8_t> &rgba)
{
    return tileset_imported([&](const std::string &dir) { return write_png_rgba(dir + "/set.png", w, h, rgba); },
                        "set.png");
}
