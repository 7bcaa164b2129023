#include "app/run_end.h"

#include <allegro.h>

#include <chrono>

#include "app/quit_signals.h"
#include "input/input_mode.h"
#include "input/press_latch.h"
#include "input/quit_request.h"
#include "map/open_level.h"
#include "view/readout.h"

using end_clock = std::chrono::steady_clock;

// A second ask counts while the first one's reason is still on the readout line.
constexpr auto SECOND_ASK_WINDOW = std::chrono::milliseconds(READOUT_MESSAGE_MS);

static run_ending ending;                       // the outcome of the last ask
static bool escape_turned_down = false;         // the Escape press held now was turned down
static end_clock::time_point turned_down_at{};  // when the last ask was turned down; epoch if none was

// Held now, or pressed since the pass before, however short the press.
static bool escape_down() { return key[KEY_ESC] || key_down(KEY_ESC); }

bool end_asked()
{
    if (mode_holds())
        return false;
    if (!escape_down())
        escape_turned_down = false;
    return (escape_down() && !escape_turned_down) || quit_requested();
}

static void turn_down()
{
    escape_turned_down = escape_down();
    turn_down_quit_requests();
    turned_down_at = end_clock::now();
    show_readout_message("Copy not kept, Esc ends: " + readout_reason(ending.reason));
}

bool end_granted()
{
    const bool second_ask =
        turned_down_at != end_clock::time_point{} && end_clock::now() - turned_down_at < SECOND_ASK_WINDOW;
    const level_closing closing = close_level(second_ask || quit_signalled());
    ending.kept = closing.kept;
    ending.reason = closing.reason;
    ending.journalled = closing.journalled;
    if (!closing.closed) {
        turn_down();
        return false;
    }
    ending.without_changes = closing.kept == recovery_result::failed && !quit_signalled();
    return true;
}

const run_ending &how_the_run_ends() { return ending; }
