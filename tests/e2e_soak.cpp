// A bounded soak: about a minute of seeded random pointer, button and key
// input on the real editor (by default the sanitizer build, named by
// TESSARN_SOAK_BINARY), then a save from the panel. The editor must live
// through it, print no sanitizer report, save a whole map file that matches
// its radar, and end with code 0 on Escape.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using e2e::screen_image;
using steady = std::chrono::steady_clock;

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int PANEL_W = 200, PANEL_H = 100;
constexpr int RADAR_SIDE = 100, TITLE_W = 101, TITLE_H = 20;
constexpr uint16_t LIGHT = 0xf7be;
constexpr uint16_t FRAME = 100;
constexpr int RECORD_BYTES = 20012;
constexpr int LEFT = 1, RIGHT = 3;
constexpr int SAVE_X = 170, SAVE_Y = 50;  // inside the panel's save button

// The part of the panel that never changes: right of the number and the
// preview, above the bottom status lines.
constexpr int STILL_X0 = 80, STILL_X1 = 199, STILL_Y1 = 45;

int env_int(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct point {
    int x, y;
};

std::optional<point> find_panel(const screen_image &s, const screen_image &start)
{
    for (int py = 0; py + PANEL_H <= SCREEN_H; ++py)
        for (int px = 0; px + PANEL_W <= SCREEN_W; ++px) {
            bool same = true;
            for (int y = 0; y <= STILL_Y1 && same; ++y)
                for (int x = STILL_X0; x <= STILL_X1 && same; ++x)
                    same = s.at(px + x, py + y) == start.at(x, y);
            if (same)
                return point{px, py};
        }
    return std::nullopt;
}

// The radar image's corner, found by its 101 x 20 light title bar.
std::optional<point> find_radar(const screen_image &s)
{
    for (int ty = 0; ty + TITLE_H + RADAR_SIDE <= SCREEN_H; ++ty)
        for (int tx = 0; tx + TITLE_W <= SCREEN_W; ++tx)
            if (s.at(tx, ty) == LIGHT && s.count(tx, ty, tx + TITLE_W - 1, ty + TITLE_H - 1, LIGHT) ==
                                             TITLE_W * TITLE_H &&
                (tx + TITLE_W == SCREEN_W || s.at(tx + TITLE_W, ty) != LIGHT))
                return point{tx, ty + TITLE_H};
    return std::nullopt;
}

bool overlaps(point a, int aw, int ah, point b, int bw, int bh)
{
    return a.x < b.x + bw && b.x < a.x + aw && a.y < b.y + bh && b.y < a.y + ah;
}

class random_user {
public:
    random_user(e2e::editor_run &run, unsigned seed) : run(run), rng(seed) {}

    void act()
    {
        const int choice = pick(0, 99);
        if (choice < 25)
            run.move(any_x(), any_y());
        else if (choice < 40)
            run.click(any_x(), any_y(), pick(0, 3) ? LEFT : RIGHT);
        else if (choice < 55)
            drag(false);
        else if (choice < 62)
            drag(true);
        else if (choice < 67)
            panel_press();
        else if (choice < 87)
            tap_key();
        else if (choice < 92)
            both_buttons();
        else
            rest_on_edge();
    }

private:
    // The tile-up key twice, so that painting reaches tiles other than 0.
    static constexpr KeySym KEYS[] = {XK_a, XK_a, XK_z, XK_f, XK_c, XK_v, XK_0, XK_1, XK_Left,
                                      XK_Right, XK_Up, XK_Down, XK_x, XK_space, XK_b, XK_y};

    e2e::editor_run &run;
    std::mt19937 rng;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Now and then exactly on an edge, where the view scrolls.
    int any_x() { return pick(0, 9) ? pick(0, SCREEN_W - 1) : (pick(0, 1) ? 0 : SCREEN_W - 1); }
    int any_y() { return pick(0, 9) ? pick(0, SCREEN_H - 1) : (pick(0, 1) ? 0 : SCREEN_H - 1); }

    // Now and then with a Ctrl key held: undo, redo and the masked letters.
    void tap_key()
    {
        const KeySym k = KEYS[pick(0, int(std::size(KEYS)) - 1)];
        const auto hold = std::chrono::milliseconds(pick(20, 200));
        if (pick(0, 3)) {
            run.tap(k, hold);
            return;
        }
        const KeySym ctrl = pick(0, 1) ? XK_Control_L : XK_Control_R;
        run.key_down(ctrl);
        run.tap(k, hold);
        run.key_up(ctrl);
    }

    void drag(bool with_shift)
    {
        if (with_shift)
            run.key_down(pick(0, 1) ? XK_Shift_L : XK_Shift_R);
        const int x0 = any_x(), y0 = any_y(), x1 = any_x(), y1 = any_y();
        run.drag(x0, y0, x1, y1, pick(0, 4) ? LEFT : RIGHT, pick(2, 20));
        if (with_shift) {
            run.key_up(XK_Shift_L);
            run.key_up(XK_Shift_R);
        }
    }

    // A press near the panel's start corner, where its buttons lie until it is dragged.
    void panel_press()
    {
        run.click(pick(0, PANEL_W), pick(0, PANEL_H));
    }

    void both_buttons()
    {
        run.move(any_x(), any_y());
        run.button_down(LEFT);
        run.button_down(RIGHT);
        run.move(any_x(), any_y());
        run.button_up(pick(0, 1) ? LEFT : RIGHT);
        run.settle(std::chrono::milliseconds(pick(10, 100)));
        run.button_up(LEFT);
        run.button_up(RIGHT);
    }

    void rest_on_edge()
    {
        run.move(pick(0, 1) ? 0 : SCREEN_W - 1, pick(0, SCREEN_H - 1));
        run.settle(std::chrono::milliseconds(pick(50, 400)));
    }
};

TEST(Soak, RandomInputForAMinuteThenASavedMap)
{
    e2e::run_options options;
    if (const char *binary = std::getenv("TESSARN_SOAK_BINARY"))
        options.binary = binary;
    const unsigned seed = unsigned(env_int("TESSARN_SOAK_SEED", 20261222));
    const auto length = std::chrono::seconds(env_int("TESSARN_SOAK_SECONDS", 60));
    std::printf("soak: seed %u, %lld s, binary %s\n", seed, (long long)length.count(),
                options.binary.empty() ? "(default build)" : options.binary.c_str());

    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    const screen_image start = run.screenshot();

    random_user user(run, seed);
    int actions = 0;
    for (const auto end = steady::now() + length; steady::now() < end; ++actions) {
        user.act();
        ASSERT_TRUE(run.running()) << "the editor ended during the soak:\n" << run.console();
    }

    // Everything up; then the pointer parked away from the edges and the windows.
    run.key_up(XK_Shift_L);
    run.key_up(XK_Shift_R);
    run.button_up(LEFT);
    run.button_up(RIGHT);
    const point parking[] = {{320, 240}, {600, 60}, {40, 440}, {600, 440}, {40, 60}, {320, 440}};
    std::optional<point> panel;
    screen_image shot;
    for (point p : parking) {
        run.move(p.x, p.y);
        run.settle(2000ms);  // also past any notice pause
        shot = run.screenshot();
        if ((panel = find_panel(shot, start)))
            break;
    }
    shot.save_png("e2e_soak_end.png");
    ASSERT_TRUE(panel) << "tool panel not found on the screen (see e2e_soak_end.png)";

    run.click(panel->x + SAVE_X, panel->y + SAVE_Y);
    ASSERT_TRUE(run.wait_screen([](const screen_image &s) { return s.text_at(320, 245, "MAP SAVED"); }, 10s))
        << run.console();

    std::optional<point> radar = find_radar(run.screenshot());
    for (point p : parking)
        if (!overlaps(p, 16, 20, *panel, PANEL_W, PANEL_H) &&
            !(radar && overlaps(p, 16, 20, {radar->x, radar->y - TITLE_H}, TITLE_W, RADAR_SIDE + TITLE_H))) {
            run.move(p.x, p.y);
            break;
        }
    run.settle(2000ms);
    shot = run.screenshot();
    radar = find_radar(shot);

    const std::vector<uint8_t> file = run.read_file("vexa00.map");
    ASSERT_EQ(file.size(), size_t(RECORD_BYTES));
    const uint8_t head[] = {'T', 'E', 'S', 'S', 'A', 'R', 'N', 0, 0xe1, 0x7a, 0x14, 0x3f};
    EXPECT_EQ(std::memcmp(file.data(), head, sizeof head), 0);
    auto saved_cell = [&](size_t i) { return uint16_t(file[12 + 2 * i] | file[13 + 2 * i] << 8); };
    int painted = 0;
    for (size_t i = 0; i < RADAR_SIDE * RADAR_SIDE; ++i)
        painted += saved_cell(i) != 0;
    std::printf("soak: %d actions, %d cells of the saved map not tile 0\n", actions, painted);

    // Where the radar lies clear of the panel, its pixels are the saved cells
    // (but the view rectangle's outline).
    if (radar && !overlaps(*radar, RADAR_SIDE, RADAR_SIDE, *panel, PANEL_W, PANEL_H)) {
        const std::vector<uint16_t> cells = shot.radar_cells(radar->x, radar->y);
        int differing = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            differing += cells[i] != FRAME && cells[i] != saved_cell(i);
        }
        EXPECT_EQ(differing, 0) << "radar and saved file disagree";
    } else {
        std::printf("soak: radar hidden under the panel, file checked by its head only\n");
    }

    EXPECT_EQ(run.quit_with_escape(), 0);
    const std::string console = run.console();
    EXPECT_EQ(console.find("ERROR: AddressSanitizer"), std::string::npos) << console;
    EXPECT_EQ(console.find("runtime error"), std::string::npos) << console;
    EXPECT_EQ(console.find("ERROR: LeakSanitizer"), std::string::npos) << console;
}

}  // namespace
