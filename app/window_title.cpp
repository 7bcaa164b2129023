#include "app/window_title.h"

#include <allegro.h>

#include "io/printable_text.h"
#include "map/journal_record.h"
#include "map/level_folder.h"
#include "map/map_path.h"
#include "map/open_level.h"
#include "map/recovery_copy.h"

constexpr char PROGRAM_TITLE[] = "TESSARN-16BIT";

namespace {

// What the title last shown was worked out from: whether the level is
// unsaved is asked again only once the level or what counts as saved changed,
// since it weighs every object of the level.
struct title_source {
    std::string path;
    uint64_t revision = 0;
    level_mark saved;
};
title_source shown_for;      // the sources of the title last given to the window
std::string shown_title;     // that title, empty before the first

bool same_source(const title_source &a, const title_source &b)
{
    return a.path == b.path && a.revision == b.revision && a.saved == b.saved;
}

}  // namespace

std::string level_title(const std::string &path, bool unsaved)
{
    return escaped(name_in_folder(path)) + (unsaved ? "*" : "") + " - " + PROGRAM_TITLE;
}

void show_level_in_title()
{
    const title_source now{map_path(), current_level().revision, saved_level_mark()};
    if (!shown_title.empty() && same_source(now, shown_for))
        return;
    const std::string title = level_title(now.path, level_unsaved(current_level()));
    shown_for = now;
    if (title == shown_title)
        return;
    set_window_title(title.c_str());
    shown_title = title;
}
