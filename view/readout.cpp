#include "view/readout.h"

#include <chrono>

#include "view/frame_sources.h"
#include "view/frame_state.h"

constexpr int FONT_PX = 8;  // the library's font: 8 pixels a character
constexpr size_t READOUT_CHARS = (SCREEN_W_PX - STATUS_TEXT_X) / FONT_PX;

static std::string message;                                // on the readout line until message_until; empty for none
static std::chrono::steady_clock::time_point message_until;  // when the message leaves the line

void print_readout(cell_pos c)
{
    textprintf(buffer, font, STATUS_TEXT_X, READOUT_Y, LIGHT_TEXT, "karte_x: %i  karte_y: %i", c.x, c.y);
    note_frame_drawn_over();
}

void show_readout_message(const std::string &text)
{
    message = text.substr(0, READOUT_CHARS);
    message_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(READOUT_MESSAGE_MS);
}

bool readout_message_showing()
{
    return !message.empty() && std::chrono::steady_clock::now() < message_until;
}

void draw_readout_message()
{
    if (!readout_message_showing()) {
        message.clear();
        return;
    }
    textout(buffer, font, message.c_str(), STATUS_TEXT_X, READOUT_Y, LIGHT_TEXT);
}
