#include "map/edit_history.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "map/editor_state.h"

namespace {

// A step is a list of runs, each its first cell index, its length and the
// XOR of every cell's value before and after, so that applying a step once
// undoes it and applying it again redoes it.
using history_step = std::vector<uint16_t>;
constexpr int RUN_HEAD_WORDS = 2;

// Up to this many unchanged cells between two changes join one run, each
// costing one word against a new run head's two, so that no step grows
// past one word a map cell plus one run head.
constexpr int RUN_JOIN_GAP = 2;

uint16_t baseline[MAP_CELLS];       // the map as the newest undoable step left it
std::deque<history_step> steps;     // oldest first, at most HISTORY_STEPS
std::size_t next_redo = 0;          // steps[0, next_redo) can be undone, the rest redone
history_listener listener = nullptr; // told of every change of the history, or nobody

void tell(history_event event, const uint16_t *words, std::size_t count)
{
    if (listener)
        listener(event, words, count);
}

void tell(history_event event, const history_step &step) { tell(event, step.data(), step.size()); }

int next_change(int from)
{
    while (from < MAP_CELLS && map_cells[from] == baseline[from])
        ++from;
    return from;
}

void append_run(history_step &step, int first, int last)
{
    step.push_back(static_cast<uint16_t>(first));
    step.push_back(static_cast<uint16_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        step.push_back(map_cells[i] ^ baseline[i]);
}

history_step changed_runs()
{
    history_step step;
    int first = next_change(0);
    while (first < MAP_CELLS) {
        int last = first;
        int next = next_change(first + 1);
        while (next < MAP_CELLS && next - last <= RUN_JOIN_GAP + 1) {
            last = next;
            next = next_change(last + 1);
        }
        append_run(step, first, last);
        first = next;
    }
    step.shrink_to_fit();
    return step;
}

// Only ever called with no change open, when the map equals the baseline.
void apply(const history_step &step)
{
    for (std::size_t w = 0; w < step.size();) {
        const int first = step[w];
        const int length = step[w + 1];
        const uint16_t *flips = &step[w + RUN_HEAD_WORDS];
        for (int i = 0; i < length; ++i) {
            map_cells[first + i] ^= flips[i];
            baseline[first + i] ^= flips[i];
        }
        w += RUN_HEAD_WORDS + length;
    }
}

}  // namespace

void reset_history()
{
    steps.clear();
    next_redo = 0;
    std::memcpy(baseline, map_cells, sizeof baseline);
    tell(history_event::reset, baseline, MAP_CELLS);
}

bool record_step()
{
    if (std::memcmp(map_cells, baseline, sizeof baseline) == 0)
        return false;
    history_step step = changed_runs();
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(next_redo), steps.end());
    if (steps.size() == HISTORY_STEPS)
        steps.pop_front();
    steps.push_back(std::move(step));
    next_redo = steps.size();
    std::memcpy(baseline, map_cells, sizeof baseline);
    tell(history_event::recorded, steps.back());
    return true;
}

bool undo_step()
{
    record_step();
    if (next_redo == 0)
        return false;
    apply(steps[--next_redo]);
    tell(history_event::undone, steps[next_redo]);
    return true;
}

bool redo_step()
{
    record_step();
    if (next_redo == steps.size())
        return false;
    apply(steps[next_redo++]);
    tell(history_event::redone, steps[next_redo - 1]);
    return true;
}

int undo_steps() { return static_cast<int>(next_redo); }
int redo_steps() { return static_cast<int>(steps.size() - next_redo); }

std::size_t history_bytes()
{
    std::size_t bytes = sizeof baseline;
    for (const history_step &step : steps)
        bytes += sizeof step + step.capacity() * sizeof(uint16_t);
    return bytes;
}

void set_history_listener(history_listener l) { listener = l; }
