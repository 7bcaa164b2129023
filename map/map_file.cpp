#include "map/map_file.h"

#include <allegro.h>

#include "app/app_shell.h"
#include "map/editor_state.h"
#include "map/map_record.h"

constexpr int NOTICE_X = 300, NOTICE_Y = 230;
constexpr int NOTICE_TEXT_X = 320, NOTICE_TEXT_Y = 245;
constexpr int NOTICE_SHADOW = 0;         // black, one pixel right of and below the text
constexpr int NOTICE_MS = 1500;          // how long a notice stays before the editor goes on
constexpr int NOTICE_MAX_CHARS = 12;     // what fits the box in the 8-pixel font

constexpr char MAP_SAVED[] = "MAP SAVED";
constexpr char SAVE_FAILED[] = "SAVE FAILED";
constexpr char MAP_LOADED[] = "MAP LOADED";
constexpr char NO_MAP_FILE[] = "NO MAP FILE";
constexpr char BAD_MAP_FILE[] = "BAD MAP FILE";

constexpr bool fits_notice(const char *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n <= NOTICE_MAX_CHARS;
}
static_assert(fits_notice(MAP_SAVED) && fits_notice(SAVE_FAILED) && fits_notice(MAP_LOADED) &&
              fits_notice(NO_MAP_FILE) && fits_notice(BAD_MAP_FILE));

void save_map()
{
    show_notice(write_map_file(MAP_FILE_NAME, map_cells) ? MAP_SAVED : SAVE_FAILED);
}

static const char *load_notice(map_read_result result)
{
    switch (result) {
    case map_read_result::ok: return MAP_LOADED;
    case map_read_result::missing: return NO_MAP_FILE;
    case map_read_result::too_short:
    case map_read_result::bad_version: break;
    }
    return BAD_MAP_FILE;
}

void load_map()
{
    show_notice(load_notice(read_map_file(MAP_FILE_NAME, map_cells)));
}

void show_notice(const char *text)
{
    BITMAP *box = static_cast<BITMAP *>(editor_data[NOTICE_BOX].dat);
    blit(box, screen, 0, 0, NOTICE_X, NOTICE_Y, NOTICE_W, NOTICE_H);
    textout(screen, font, text, NOTICE_TEXT_X + 1, NOTICE_TEXT_Y + 1, NOTICE_SHADOW);
    textout(screen, font, text, NOTICE_TEXT_X, NOTICE_TEXT_Y, LIGHT_TEXT);
    rest(NOTICE_MS);
}
