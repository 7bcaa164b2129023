/*
 * Lays the help text out as one flat list of lines and draws the page of it that the view asks
 * for. Page breaks are settled in the layout, by gap lines that fill a page up, so a page is
 * simply the next HELP_LINES lines. The page count and the drawing both lay the text out afresh
 * through laid_out, which keeps them in agreement.
 */
#include "view/help_screen.h"

#include <algorithm>

#include "view/frame_state.h"
#include "view/text_wrap.h"

namespace {

constexpr int DESCRIPTION_X = HELP_LEFT + HELP_TRIGGER_CHARS * FONT_PX;
// With 640 pixels across and an 8-pixel font, (640 - 168 - 8) / 8 = 58 characters.
constexpr int DESCRIPTION_CHARS = (SCREEN_W_PX - DESCRIPTION_X - HELP_LEFT) / FONT_PX;
constexpr const char *HELP_TITLE = "TESSARN-16BIT: every key, chord and button. Any key closes this.";

enum class line_kind { heading, entry, more, gap };

struct help_line {
    line_kind kind;
    std::string left, right;  // the heading or the trigger; the description's part
};

// A heading never ends a page: it moves to the next with its entries.
void add_heading(std::vector<help_line> &lines, const std::string &title)
{
    if (!lines.empty()) {
        // A heading that opens a page needs no gap above it.
        if (lines.size() % HELP_LINES != 0)
            lines.push_back({line_kind::gap, "", ""});
        // With 42 lines to a page, 40 lines and the gap make 41, so one more gap fills the page;
        // after 39 the heading still fits with one entry line below it.
        while (lines.size() % HELP_LINES >= size_t(HELP_LINES - 1))
            lines.push_back({line_kind::gap, "", ""});
    }
    lines.push_back({line_kind::heading, title, ""});
}

std::vector<help_line> laid_out(const help_text &text)
{
    std::vector<help_line> lines;
    for (const help_section &section : text.sections) {
        add_heading(lines, section.title);
        for (const help_entry &e : section.entries) {
            const std::vector<std::string> pieces = wrapped_text(e.description, DESCRIPTION_CHARS);
            // A section that goes on over a page says so at the top of the next.
            if (lines.size() % HELP_LINES == 0)
                lines.push_back({line_kind::heading, section.title + ", continued", ""});
            // At least one pass, so an entry whose description wraps to no pieces still lists its
            // trigger.
            for (size_t i = 0; i < std::max<size_t>(1, pieces.size()); ++i)
                lines.push_back({i == 0 ? line_kind::entry : line_kind::more, i == 0 ? e.trigger : "",
                                 i < pieces.size() ? pieces[i] : ""});
        }
    }
    return lines;
}

void draw_line(const help_line &line, int y)
{
    switch (line.kind) {
    case line_kind::heading: textout(buffer, font, line.left.c_str(), HELP_LEFT, y, OVERLAY_HEADING_COLOUR); break;
    // Goes on into the next case, which draws the description beside the trigger.
    case line_kind::entry: textout(buffer, font, line.left.c_str(), HELP_LEFT, y, LIGHT_TEXT); [[fallthrough]];
    case line_kind::more: textout(buffer, font, line.right.c_str(), DESCRIPTION_X, y, OVERLAY_DIM_TEXT); break;
    case line_kind::gap: break;
    }
}

}  // namespace

int help_page_count(const help_text &text)
{
    const size_t lines = laid_out(text).size();
    // Rounds up: 85 lines give (85 + 41) / 42 = 3 pages, and no lines still count as one.
    return std::max(1, int((lines + HELP_LINES - 1) / HELP_LINES));
}

void draw_help(const frame_view &v)
{
    clear_to_color(buffer, BLACK);
    textout(buffer, font, HELP_TITLE, HELP_LEFT, HELP_TOP - HELP_LINE_PX - 2, LIGHT_TEXT);
    if (!v.help.text)
        return;
    const std::vector<help_line> lines = laid_out(*v.help.text);
    const int pages = std::max(1, int((lines.size() + HELP_LINES - 1) / HELP_LINES));
    // A page past either end shows the nearest real one.
    const int page = std::clamp(int(v.help.page), 0, pages - 1);
    for (int i = 0; i < HELP_LINES; ++i) {
        const size_t n = size_t(page) * HELP_LINES + size_t(i);
        if (n < lines.size())
            draw_line(lines[n], HELP_TOP + i * HELP_LINE_PX);
    }
    if (pages > 1)
        textprintf(buffer, font, HELP_LEFT, HELP_FOOTER_Y, OVERLAY_DIM_TEXT,
                   "page %i/%i: the wheel or a click turns the page", page + 1, pages);
}
