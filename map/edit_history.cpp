#include "map/edit_history.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "map/editor_state.h"
#include "map/level_step.h"

namespace {

using history_step = std::vector<uint32_t>;

// Up to this many unchanged cells between two changes join one run, each
// costing one word against a new run head's two, so that no step of
// changes made cell by cell grows past one word a changed cell plus one
// run head.
constexpr uint32_t RUN_JOIN_GAP = 2;

std::deque<history_step> steps;      // oldest first, at most HISTORY_STEPS and HISTORY_BYTES but the newest
std::size_t next_redo = 0;           // steps[0, next_redo) can be undone, the rest redone
std::size_t held_bytes = 0;          // step_bytes of every step
history_listener listener = nullptr; // told of every change of the history, or nobody

void tell(history_event event, const level &lv, const history_step &step)
{
    if (listener)
        listener(event, lv, step.data(), step.size());
}

// A step's runs made from changes given in order of place.
struct run_builder {
    history_step step;
    size_t head = 0;       // where the open run's head lies in step
    uint32_t run_end = 0;  // one past the open run's last cell

    void add(uint32_t at, uint32_t flips)
    {
        if (flips == 0)
            return;  // changed and changed back
        if (!step.empty() && at >= run_end && at - run_end <= RUN_JOIN_GAP) {
            step.insert(step.end(), at - run_end, 0u);
        } else {
            head = step.size();
            step.push_back(at);
            step.push_back(0);
        }
        step.push_back(flips);
        run_end = at + 1;
        step[head + 1] = run_end - step[head];
    }
};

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

// Whether a layer changed whole is kept as one run of all its cells,
// unchanged ones included: when at least half of them changed, that costs
// at most twice the words of runs of the changed cells alone, and no copy.
bool kept_as_one_run(const layer_flips &f)
{
    const auto flips = f.words.begin() + LAYER_FLIPS_HEAD;
    const size_t cells = f.words.size() - LAYER_FLIPS_HEAD;
    return size_t(std::count_if(flips, f.words.end(), [](uint32_t x) { return x != 0; })) * 2 >= cells;
}

void add_whole_layer(run_builder &runs, const level &lv, layer_flips &f, bool one_run)
{
    const uint32_t start = uint32_t(size_t(f.layer) * layer_cells(lv));
    if (one_run) {
        f.words[0] = start;
        f.words[1] = uint32_t(layer_cells(lv));
        runs.head = runs.step.size();
        if (runs.step.empty())
            runs.step = std::move(f.words);
        else
            runs.step.insert(runs.step.end(), f.words.begin(), f.words.end());
        runs.run_end = start + uint32_t(layer_cells(lv));
        return;
    }
    for (uint32_t i = 0; i < layer_cells(lv); ++i)
        runs.add(start + i, f.words[LAYER_FLIPS_HEAD + i]);
}

// The cells changed cell by cell and the layers changed whole, in order of place.
history_step changed_runs(level &lv)
{
    const std::vector<cell_change> changes = first_changes(lv.changes);
    std::sort(lv.whole.begin(), lv.whole.end(), [](const layer_flips &a, const layer_flips &b) { return a.layer < b.layer; });
    run_builder runs;
    auto c = changes.begin();
    for (layer_flips &f : lv.whole) {
        const uint32_t start = uint32_t(size_t(f.layer) * layer_cells(lv));
        for (; c != changes.end() && c->at < start; ++c)
            runs.add(c->at, c->was ^ value_at(lv, c->at));
        add_whole_layer(runs, lv, f, kept_as_one_run(f));
    }
    for (; c != changes.end(); ++c)
        runs.add(c->at, c->was ^ value_at(lv, c->at));
    runs.step.shrink_to_fit();
    return std::move(runs.step);
}

void forget_changes(level &lv)
{
    lv.changes.clear();
    lv.changes.shrink_to_fit();
    lv.whole.clear();
    lv.whole.shrink_to_fit();
    lv.whole_layers = 0;
}

// A new step: what redo could have applied goes, and the oldest steps past
// the history's bounds; the newest always stays.
void push_step(const level &lv, history_step step)
{
    step.shrink_to_fit();
    while (steps.size() > next_redo) {
        held_bytes -= step_bytes(steps.back().size());
        steps.pop_back();
    }
    held_bytes += step_bytes(step.size());
    steps.push_back(std::move(step));
    while (steps.size() > 1 && (steps.size() > size_t(HISTORY_STEPS) || held_bytes > HISTORY_BYTES)) {
        held_bytes -= step_bytes(steps.front().size());
        steps.pop_front();
    }
    next_redo = steps.size();
    tell(history_event::recorded, lv, steps.back());
}

void apply_runs(level &lv, const uint32_t *runs, std::size_t count)
{
    for (std::size_t w = 0; w + RUN_HEAD_WORDS <= count;) {
        const uint32_t length = runs[w + 1];
        apply_level_flips(lv, runs[w], runs + w + RUN_HEAD_WORDS, length);
        w += RUN_HEAD_WORDS + length;
    }
}

}  // namespace

bool step_runs_valid(const uint32_t *runs, std::size_t count, std::size_t cells)
{
    if (count == 0)
        return false;
    for (size_t w = 0; w < count;) {
        if (count - w < size_t(RUN_HEAD_WORDS))
            return false;
        const size_t first = runs[w], length = runs[w + 1];
        if (length == 0 || first + length > cells || count - w - RUN_HEAD_WORDS < length)
            return false;
        w += RUN_HEAD_WORDS + length;
    }
    return true;
}

bool apply_step(level &lv, const uint32_t *words, std::size_t count, bool backward)
{
    if (form_of_step(words, count) != step_form::cells) {
        if (!apply_level_step(lv, words, count, backward))
            return false;
    } else if (step_runs_valid(words, count, layer_cells(lv) * lv.layers.size())) {
        apply_runs(lv, words, count);
    } else {
        return false;
    }
    level_touched(lv);
    return true;
}

void reset_history(level &lv)
{
    steps.clear();
    next_redo = 0;
    held_bytes = 0;
    forget_changes(lv);
    clamp_current_layer(lv);
    tell(history_event::reset, lv, {});
}

bool record_step(level &lv)
{
    if (lv.changes.empty() && lv.whole.empty())
        return false;
    history_step step = changed_runs(lv);
    forget_changes(lv);
    if (step.empty())
        return false;
    push_step(lv, std::move(step));
    return true;
}

bool take_step(level &lv, std::vector<uint32_t> words)
{
    record_step(lv);
    if (!apply_step(lv, words.data(), words.size(), false))
        return false;
    clamp_current_layer(lv);
    push_step(lv, std::move(words));
    return true;
}

bool undo_step(level &lv)
{
    record_step(lv);
    if (next_redo == 0)
        return false;
    const history_step &step = steps[next_redo - 1];
    if (!apply_step(lv, step.data(), step.size(), true))
        return false;  // only a level that no longer fits in memory refuses its own step
    --next_redo;
    clamp_current_layer(lv);
    tell(history_event::undone, lv, step);
    return true;
}

bool redo_step(level &lv)
{
    record_step(lv);
    if (next_redo == steps.size())
        return false;
    const history_step &step = steps[next_redo];
    if (!apply_step(lv, step.data(), step.size(), false))
        return false;
    ++next_redo;
    clamp_current_layer(lv);
    tell(history_event::redone, lv, step);
    return true;
}

history_set_aside set_history_aside()
{
    history_set_aside kept{std::move(steps), next_redo, held_bytes};
    steps.clear();
    next_redo = 0;
    held_bytes = 0;
    return kept;
}

void take_history_back(history_set_aside kept)
{
    steps = std::move(kept.steps);
    next_redo = std::min(kept.next_redo, steps.size());
    held_bytes = kept.bytes;
}

int undo_steps() { return static_cast<int>(next_redo); }
int redo_steps() { return static_cast<int>(steps.size() - next_redo); }

std::size_t history_bytes() { return held_bytes; }

std::size_t step_bytes(std::size_t count) { return sizeof(history_step) + count * sizeof(uint32_t); }

void set_history_listener(history_listener l) { listener = l; }
