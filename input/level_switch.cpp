#include "input/level_switch.h"

#include <map>

#include <allegro.h>

#include "input/any_key.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/quit_request.h"
#include "input/view_steps.h"
#include "io/printable_text.h"
#include "map/editor_state.h"
#include "map/level_file.h"
#include "map/level_folder.h"
#include "map/map_path.h"
#include "map/open_level.h"
#include "view/overlay_state.h"
#include "view/readout.h"
#include "view/view_state.h"

namespace {

struct view_origin {
    int32_t x, y;
};
std::map<std::string, view_origin> views_left;  // where each level closed in this run was viewed, by path

level_opening pending;     // the opening whose kept work the offer waits to settle
any_key_edges offer_keys;  // what the offer has seen of every key
bool releasing = false;    // answered: the offer waits for every key and button to come up

void answer_offer(bool bring_back)
{
    offer_shown = false;
    const int steps = settle_kept_work(pending, bring_back);
    if (bring_back)
        show_readout_message("Brought back " + std::to_string(steps) + " steps kept by an earlier run");
    pending = level_opening{};
}

// A quit answers the offer as any other key does, so the run ends with the journal settled.
bool offer_step()
{
    if (quit_requested()) {
        if (offer_shown)
            answer_offer(false);
        releasing = false;
        return false;
    }
    if (releasing) {
        releasing = !all_keys_and_buttons_up();
        return releasing;
    }
    const int k = fresh_key(offer_keys);
    if (k == 0)
        return true;
    answer_offer(k == KEY_R && !ctrl_held());
    releasing = true;
    return true;
}

const input_mode OFFER_MODE = {offer_step, mode_frame::composed};

void offer_kept_work(level_opening opening)
{
    const kept_run &run = opening.slots.kept.front();
    offer_line = offer_text(kept_work_what(run), kept_work_when(run));
    offer_shown = true;
    releasing = false;
    pending = std::move(opening);
    note_all_keys(offer_keys);
    begin_mode(OFFER_MODE);
}

// The view of the level opened: where it last stood in this run, else the level's corner.
void place_view(const std::string &closed, const std::string &opened)
{
    views_left[closed] = {view_x, view_y};
    const auto it = views_left.find(opened);
    const view_origin at = it == views_left.end() ? view_origin{0, 0} : it->second;
    sel_x1 = NO_SELECTION;
    view_x = at.x;
    view_y = at.y;
    keep_view_in_map();
    clamp_current_layer(current_level());
}

void tell_others(const level_opening &o)
{
    if (!o.slots.removed.empty())
        show_readout_message("Removed the oldest kept changes of " + escaped(name_in_folder(o.path)) +
                             ", to keep at most " + std::to_string(KEPT_SLOTS));
    if (!o.slots.running.empty())
        show_readout_message("Another editor has " + escaped(name_in_folder(o.path)) +
                             " open; this run keeps its own changes");
}

}  // namespace

std::string offer_text(const std::string &what, const std::string &when)
{
    return "R brings back " + what + " kept " + when + "; other keys: as saved";
}

bool open_other_level(const std::string &path, const level *made, std::string &why)
{
    const std::string closed = map_path();
    if (path == closed)
        return true;
    level content;
    if (made) {
        content = *made;
    } else if (!level_of_run(path)) {
        std::string problem;
        if (read_level_file(path.c_str(), content, &problem) != map_read_result::ok) {
            why = escaped(name_in_folder(path)) + " does not open: " + problem;
            return false;
        }
    }
    const level_closing closing = close_level(false);
    if (!closing.closed) {
        why = "Copy not kept, the level stays open: " + closing.reason;
        return false;
    }
    level_opening opening = open_another_level(path, std::move(content));
    place_view(closed, path);
    tell_others(opening);
    if (!opening.resumed && !opening.slots.kept.empty())
        offer_kept_work(std::move(opening));
    else
        settle_kept_work(opening, false);
    return true;
}
