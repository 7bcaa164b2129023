// Decodes level files of any bytes: nothing read outside the input, the
// level replaced only when the file is accepted, and an accepted level
// written again reads back as the same level.
#include <cstdint>
#include <cstdlib>

#include "map/level_file.h"

static void check(bool holds)
{
    if (!holds)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    level lv = make_level(3, 2, 1, tile_cell(5));
    const uint64_t before = lv.content;
    std::string why;
    const map_read_result result = decode_level_file(data, size, lv, &why);
    if (result != map_read_result::ok) {
        check(!why.empty());
        check(lv.width == 3 && lv.content == before);
        return 0;
    }
    check(level_size_allowed(lv.width, lv.height, long(lv.layers.size())));
    check(lv.content == level_content(lv));
    const std::vector<uint8_t> again = encode_level_file(lv);
    level back;
    check(decode_level_file(again.data(), again.size(), back) == map_read_result::ok);
    check(back.width == lv.width && back.height == lv.height && back.content == lv.content);
    check(back.object_layers.size() == lv.object_layers.size());
    return 0;
}
