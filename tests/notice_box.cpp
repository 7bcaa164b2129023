#include "tests/notice_box.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

namespace notice_box {

std::vector<uint16_t> expected(const std::string &text)
{
    if (!system_driver)
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
    // The screen is 5-6-5 with red on top, as the X server gives the
    // editor; the datafile's colours are converted to that on loading.
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    set_color_depth(16);
    static DATAFILE *art = load_datafile(TESSARN_DATA_DIR "/tesar.dat");
    std::vector<uint16_t> px;
    if (!art)
        return px;
    BITMAP *box = create_bitmap_ex(16, W, H);
    blit(static_cast<BITMAP *>(art[0].dat), box, 0, 0, 0, 0, W, H);
    textout_ex(box, font, text.c_str(), 21, 16, 0, -1);
    textout_ex(box, font, text.c_str(), 20, 15, 0xf7be, -1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px.push_back(uint16_t(getpixel(box, x, y)));
    destroy_bitmap(box);
    return px;
}

}  // namespace notice_box
