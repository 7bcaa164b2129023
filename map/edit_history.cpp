#include "map/edit_history.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

using history_step = std::vector<uint32_t>;

// Up to this many unchanged cells between two changes join one run, each
// costing one word against a new run head's two, so that no step grows
// past one word a changed cell plus one run head.
constexpr uint32_t RUN_JOIN_GAP = 2;

std::deque<history_step> steps;      // oldest first, at most HISTORY_STEPS
std::size_t next_redo = 0;           // steps[0, next_redo) can be undone, the rest redone
history_listener listener = nullptr; // told of every change of the history, or nobody

void tell(history_event event, const level &lv, const history_step &step)
{
    if (listener)
        listener(event, lv, step.data(), step.size());
}

cell_t value_at(const level &lv, uint32_t at)
{
    const size_t per_layer = layer_cells(lv);
    return lv.layers[at / per_layer].cells[at % per_layer];
}

// Each place's first change holds the value it had when the step began.
std::vector<cell_change> first_changes(std::vector<cell_change> changes)
{
    const auto by_place = [](const cell_change &a, const cell_change &b) { return a.at < b.at; };
    if (!std::is_sorted(changes.begin(), changes.end(), by_place))
        std::stable_sort(changes.begin(), changes.end(), by_place);
    const auto same_place = [](const cell_change &a, const cell_change &b) { return a.at == b.at; };
    changes.erase(std::unique(changes.begin(), changes.end(), same_place), changes.end());
    return changes;
}

history_step changed_runs(const level &lv)
{
    history_step step;
    size_t head = 0;          // where the open run's head lies in step
    uint32_t run_end = 0;     // one past the open run's last cell
    for (const cell_change &c : first_changes(lv.changes)) {
        const uint32_t flips = c.was ^ value_at(lv, c.at);
        if (flips == 0)
            continue;  // changed and changed back
        if (!step.empty() && c.at - run_end <= RUN_JOIN_GAP) {
            step.insert(step.end(), c.at - run_end, 0u);
        } else {
            head = step.size();
            step.push_back(c.at);
            step.push_back(0);
        }
        step.push_back(flips);
        run_end = c.at + 1;
        step[head + 1] = run_end - step[head];
    }
    step.shrink_to_fit();
    return step;
}

}  // namespace

void apply_step_runs(level &lv, const uint32_t *runs, std::size_t count)
{
    for (std::size_t w = 0; w + RUN_HEAD_WORDS <= count;) {
        const uint32_t first = runs[w], length = runs[w + 1];
        const uint32_t *flips = runs + w + RUN_HEAD_WORDS;
        for (uint32_t i = 0; i < length; ++i)
            if (flips[i] != 0)
                apply_level_cell(lv, first + i, value_at(lv, first + i) ^ flips[i]);
        w += RUN_HEAD_WORDS + length;
    }
}

void reset_history(level &lv)
{
    steps.clear();
    next_redo = 0;
    lv.changes.clear();
    tell(history_event::reset, lv, {});
}

bool record_step(level &lv)
{
    if (lv.changes.empty())
        return false;
    history_step step = changed_runs(lv);
    lv.changes.clear();
    lv.changes.shrink_to_fit();
    if (step.empty())
        return false;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(next_redo), steps.end());
    if (steps.size() == HISTORY_STEPS)
        steps.pop_front();
    steps.push_back(std::move(step));
    next_redo = steps.size();
    tell(history_event::recorded, lv, steps.back());
    return true;
}

bool undo_step(level &lv)
{
    record_step(lv);
    if (next_redo == 0)
        return false;
    const history_step &step = steps[--next_redo];
    apply_step_runs(lv, step.data(), step.size());
    tell(history_event::undone, lv, step);
    return true;
}

bool redo_step(level &lv)
{
    record_step(lv);
    if (next_redo == steps.size())
        return false;
    const history_step &step = steps[next_redo++];
    apply_step_runs(lv, step.data(), step.size());
    tell(history_event::redone, lv, step);
    return true;
}

int undo_steps() { return static_cast<int>(next_redo); }
int redo_steps() { return static_cast<int>(steps.size() - next_redo); }

std::size_t history_bytes()
{
    std::size_t bytes = 0;
    for (const history_step &step : steps)
        bytes += sizeof step + step.capacity() * sizeof(uint32_t);
    return bytes;
}

void set_history_listener(history_listener l) { listener = l; }
