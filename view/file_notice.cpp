#include "view/file_notice.h"

#include "map/map_file.h"
#include "map/open_level.h"
#include "view/frame_state.h"

constexpr bool fits_notice(const char *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n <= NOTICE_MAX_CHARS;
}
static_assert(fits_notice(MAP_SAVED) && fits_notice(SAVE_FAILED) && fits_notice(MAP_LOADED) &&
              fits_notice(NO_MAP_FILE) && fits_notice(BAD_MAP_FILE));

void save_map() { show_notice(save_level(current_level()).notice); }

void load_map() { show_notice(load_level(current_level()).notice); }

void show_notice(const char *text)
{
    BITMAP *box = static_cast<BITMAP *>(editor_data[NOTICE_BOX].dat);
    blit(box, screen, 0, 0, NOTICE_X, NOTICE_Y, NOTICE_W, NOTICE_H);
    textout(screen, font, text, NOTICE_TEXT_X + 1, NOTICE_TEXT_Y + 1, BLACK);
    textout(screen, font, text, NOTICE_TEXT_X, NOTICE_TEXT_Y, LIGHT_TEXT);
}
