/*
 * Saves or loads the current level and shows the outcome's notice; the _with_notice forms then
 * begin a mode whose step is notice_showing.
 */
#include "input/notice_wait.h"

#include "input/input_mode.h"
#include "map/map_file.h"
#include "map/open_level.h"
#include "view/view_state.h"

constexpr bool fits_notice(const char *text)
{
    int n = 0;
    while (text[n])
        ++n;
    // The ending zero is not counted, so exactly NOTICE_MAX_CHARS characters still fit.
    return n <= NOTICE_MAX_CHARS;
}
static_assert(fits_notice(MAP_SAVED) && fits_notice(SAVE_FAILED) && fits_notice(MAP_LOADED) &&
              fits_notice(NO_MAP_FILE) && fits_notice(BAD_MAP_FILE));

static const input_mode NOTICE = {notice_showing, mode_frame::notice};

void save_map() { show_notice(save_level(current_level()).notice); }

void load_map() { show_notice(load_level(current_level()).notice); }

void save_map_with_notice()
{
    // The notice goes up first, since the mode lasts only while notice_showing returns true.
    save_map();
    begin_mode(NOTICE);
}

void load_map_with_notice()
{
    load_map();
    begin_mode(NOTICE);
}
