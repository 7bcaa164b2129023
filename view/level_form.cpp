/*
 * Draws the form box over whatever the buffer already holds, as an object's form when the view
 * carries an object id and as the new level's otherwise. Both share the box and draw_field, which
 * places a field by its number and marks it when typing goes there. Nothing is stored here: texts
 * and the typing field come from the view.
 */
#include "view/level_form.h"

#include <string>

#include "view/frame_state.h"
#include "view/text_wrap.h"

namespace {

constexpr int PAD = 8;                          // inside the box's border
constexpr int FIELD_X = FORM_X1 + 9 * FONT_PX;  // after the longest label, "height:"
constexpr int FIELD_TOP = FORM_Y1 + 28;         // the first field's frame
constexpr int FIELD_PITCH = 18;
constexpr int FIELD_H = 13;
// With an 8-pixel font the field starts at 192, so (519 - 8 - 192 - 8) / 8 - 1 = 37 characters.
constexpr int FIELD_CHARS = (FORM_X2 - PAD - FIELD_X - 2 * 4) / FONT_PX - 1;  // room for the cursor
constexpr int LINE_CHARS = (FORM_X2 - FORM_X1 - 2 * PAD) / FONT_PX;
constexpr int LINE_PX = FONT_PX + 2;          // from one line of a message to the next
constexpr const char *LABELS[FORM_FIELDS] = {"name:", "width:", "height:"};
constexpr const char *OBJECT_LABELS[OBJECT_FORM_FIELDS] = {"name:", "type:"};
constexpr const char *HINT = "Tab: next field  Enter: make it  Esc: cancel";
constexpr const char *OBJECT_HINT = "Tab: next field  Enter: keep it  Esc: cancel";

// What fits the field: the end of the text, where the typing is.
std::string shown_part(const char *text)
{
    const std::string s = text;
    // Of 40 bytes in a field of 37, the first 3 are left out.
    return int(s.size()) <= FIELD_CHARS ? s : s.substr(s.size() - size_t(FIELD_CHARS));
}

// The field number is both the row and what the view's typing field is compared with, so 1 means
// the width in one form and the type in the other.
void draw_field(const frame_view &v, int field, const char *label, const char *text)
{
    const int y = FIELD_TOP + field * FIELD_PITCH;
    const bool typing = v.form.field == field;
    textout(buffer, font, label, FORM_X1 + PAD, y + 3, LIGHT_TEXT);
    rect(buffer, FIELD_X, y, FORM_X2 - PAD, y + FIELD_H - 1, typing ? OVERLAY_HEADING_COLOUR : OVERLAY_DIM_TEXT);
    // The cursor is added after the cut, into the place FIELD_CHARS keeps free for it.
    const std::string shown = shown_part(text) + (typing ? "_" : "");
    textout(buffer, font, shown.c_str(), FIELD_X + 4, y + 3, LIGHT_TEXT);
}

// Two lines at the most, broken between words.
void draw_lines(const char *text, int y, int colour)
{
    const std::vector<std::string> lines = wrapped_text(text, LINE_CHARS);
    // Further lines are dropped, so the saved name cannot run into the refusal below it.
    for (size_t i = 0; i < lines.size() && i < 2; ++i)
        textout(buffer, font, lines[i].c_str(), FORM_X1 + PAD, y + int(i) * LINE_PX, colour);
}

// An object's name and type, headed by its id.
void draw_object_form(const frame_view &v)
{
    textprintf(buffer, font, FORM_X1 + PAD, FORM_Y1 + PAD, OVERLAY_HEADING_COLOUR, "Object %u", unsigned(v.form.object));
    draw_field(v, 0, OBJECT_LABELS[0], v.form.name);
    draw_field(v, 1, OBJECT_LABELS[1], v.form.type);
    textout(buffer, font, OBJECT_HINT, FORM_X1 + PAD, FORM_Y2 - PAD - FONT_PX, OVERLAY_DIM_TEXT);
}

}  // namespace

void draw_level_form(const frame_view &v)
{
    // Filled first, so the frame underneath does not show between the texts.
    rectfill(buffer, FORM_X1, FORM_Y1, FORM_X2, FORM_Y2, BLACK);
    rect(buffer, FORM_X1, FORM_Y1, FORM_X2, FORM_Y2, LIGHT_TEXT);
    if (v.form.object)
        return draw_object_form(v);
    textout(buffer, font, "New level", FORM_X1 + PAD, FORM_Y1 + PAD, OVERLAY_HEADING_COLOUR);
    draw_field(v, 0, LABELS[0], v.form.name);
    draw_field(v, 1, LABELS[1], v.form.width);
    draw_field(v, 2, LABELS[2], v.form.height);
    const int below = FIELD_TOP + FORM_FIELDS * FIELD_PITCH + 4;
    draw_lines(v.form.saved_as, below, OVERLAY_DIM_TEXT);
    // Starts below two full lines even when the saved name takes one or none, so the refusal keeps
    // its place while the name is typed.
    draw_lines(v.form.refusal, below + 2 * LINE_PX + 4, OVERLAY_REFUSAL_COLOUR);
    textout(buffer, font, HINT, FORM_X1 + PAD, FORM_Y2 - PAD - FONT_PX, OVERLAY_DIM_TEXT);
}
