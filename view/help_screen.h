// The help (F1): every key, chord and panel button with what it does, as
// the command table lists them, place by place, and what the pointer
// does, drawn over the whole frame a page at a time.
#pragma once
#include <string>
#include <vector>

#include "view/frame_view.h"

struct help_entry {
    std::string trigger;      // as the user reads it: "Ctrl+Shift+Z", "panel: CLS"
    std::string description;  // one line, wrapped to the page's width
};
struct help_section {
    std::string title;
    std::vector<help_entry> entries;
};
struct help_text {
    std::vector<help_section> sections;
};

constexpr int HELP_TOP = 16;            // first line's top
constexpr int HELP_LINE_PX = 10;        // from one line to the next
constexpr int HELP_LINES = 42;          // lines a page, above the footer and the status strip
constexpr int HELP_LEFT = 8;            // the triggers' column
constexpr int HELP_TRIGGER_CHARS = 20;  // the triggers' column width, the descriptions after it
constexpr int HELP_FOOTER_Y = OVERLAY_LINE_Y;  // the page line, above the status strip

int help_page_count(const help_text &text);
void draw_help(const frame_view &v);  // the whole buffer
