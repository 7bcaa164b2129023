#include "input/notice_wait.h"

#include <chrono>

#include "input/input_mode.h"
#include "view/file_notice.h"

static std::chrono::steady_clock::time_point notice_shown;  // when the last notice went onto the screen

static bool notice_showing()
{
    return std::chrono::steady_clock::now() - notice_shown < std::chrono::milliseconds(NOTICE_MS);
}

static const input_mode NOTICE = {notice_showing, mode_frame::hidden};

static void hold_notice()
{
    notice_shown = std::chrono::steady_clock::now();
    begin_mode(NOTICE);
}

void save_map_with_notice()
{
    save_map();
    hold_notice();
}

void load_map_with_notice()
{
    load_map();
    hold_notice();
}
