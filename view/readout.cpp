#include "view/readout.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "view/frame_state.h"

static readout_view pass_cells{};                            // the cells of this pass; its message unused
static std::string message;                                  // on the readout line until message_until; empty for none
static std::chrono::steady_clock::time_point message_until;  // when the message leaves the line
static std::string lasting;                                  // on the line while no message is; empty for none

// A cell printed twice in a pass prints the same pixels twice, so it is kept once.
void show_readout_cell(cell_pos c)
{
    for (int i = 0; i < pass_cells.cells; ++i)
        if (pass_cells.at[i].x == c.x && pass_cells.at[i].y == c.y)
            return;
    const int slot = std::min(pass_cells.cells, READOUT_CELLS - 1);
    pass_cells.at[slot] = c;
    pass_cells.cells = slot + 1;
}

void start_readout_pass() { pass_cells = {}; }

void show_readout_message(const std::string &text)
{
    message = text.substr(0, READOUT_CHARS);
    message_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(READOUT_MESSAGE_MS);
}

std::string readout_reason(const std::string &reason)
{
    const size_t colon = reason.rfind(": ");
    return colon == std::string::npos ? reason : reason.substr(colon + 2);
}

void show_readout_state(const std::string &text) { lasting = text.substr(0, READOUT_CHARS); }

readout_view readout_now()
{
    readout_view r = pass_cells;
    if (!message.empty() && std::chrono::steady_clock::now() >= message_until)
        message.clear();
    const std::string &shown = message.empty() ? lasting : message;
    std::memcpy(r.message, shown.data(), shown.size());
    return r;
}

void draw_readout_message(const readout_view &r)
{
    if (r.message[0])
        textout(buffer, font, r.message, STATUS_TEXT_X, READOUT_Y, LIGHT_TEXT);
}

void draw_readout_cells(const readout_view &r)
{
    for (int i = 0; i < r.cells; ++i)
        textprintf(buffer, font, STATUS_TEXT_X, READOUT_Y, LIGHT_TEXT, "karte_x: %i  karte_y: %i", r.at[i].x, r.at[i].y);
}
