#include "app/window_title.h"

#include <allegro.h>

#include "io/printable_text.h"
#include "map/level_folder.h"
#include "map/map_path.h"
#include "map/open_level.h"
#include "map/recovery_copy.h"

constexpr char PROGRAM_TITLE[] = "TESSARN-16BIT";

static std::string shown_title;  // the title last given to the window, empty before the first

std::string level_title(const std::string &path, bool unsaved)
{
    return escaped(name_in_folder(path)) + (unsaved ? "*" : "") + " - " + PROGRAM_TITLE;
}

void show_level_in_title()
{
    const std::string title = level_title(map_path(), level_unsaved(current_level()));
    if (title == shown_title)
        return;
    set_window_title(title.c_str());
    shown_title = title;
}
