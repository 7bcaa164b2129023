#include "tests/tileset_import.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/png_files.h"

std::vector<uint8_t> tiles_imported_from(int w, int h, const std::vector<uint8_t> &rgba)
{
    char folder[] = "/tmp/tessarn-tileset-XXXXXX";
    if (!mkdtemp(folder))
        return {};
    const std::string dir = folder, png = dir + "/set.png", dat = dir + "/tile.dat";
    std::vector<uint8_t> bytes;
    if (write_png_rgba(png, w, h, rgba) &&
        std::system(("'" TESSARN_MAP_BINARY "' tiles import '" + png + "' '" + dat + "' > /dev/null").c_str()) == 0) {
        std::ifstream in(dat, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return bytes;
}
