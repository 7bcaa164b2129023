// Objects placed by hand on the real editor, with the outlines shown (O):
// a rectangle drawn by a left drag and a point placed by a click, each
// named with Enter and the form, the rectangle moved by a drag and the
// point removed with Delete; what the saved level holds after each change
// and after each undo, and what Tiled reads of the exported .tmj.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "map/level_file.h"
#include "tests/e2e_harness.h"
#include "view/art_layout.h"

using namespace std::chrono_literals;

namespace {

constexpr int REST_X = 630, REST_Y = 430;  // the pointer over no object
constexpr int RECT_X = 300, RECT_Y = 200, RECT_W = 80, RECT_H = 60;  // drawn at the near zoom: frame pixels are the level's
constexpr int POINT_X = 500, POINT_Y = 350;
constexpr int MOVE_X = 10, MOVE_Y = 20;    // the rectangle dragged by, its right edge off the grid's lines

void chord(e2e::editor_run &run, KeySym modifier, KeySym key)
{
    run.key_down(modifier);
    run.tap(key);
    run.key_up(modifier);
}

void type(e2e::editor_run &run, const std::string &text)
{
    for (char c : text)
        run.tap(KeySym(c), 30ms);
}

// A drag let go once the frame shows it reaching (x1, y1), so that no pass misses its end.
::testing::AssertionResult drag_to(e2e::editor_run &run, int x0, int y0, int x1, int y1,
                                   const std::function<bool(const e2e::screen_image &)> &reached)
{
    run.move(x0, y0);
    run.button_down(1);
    run.settle(100ms);
    run.move(x1, y1);
    const bool seen = run.wait_screen(reached, 10s);
    run.button_up(1);
    run.move(REST_X, REST_Y);
    if (!seen)
        return ::testing::AssertionFailure() << "the drag to (" << x1 << ", " << y1 << ") never showed";
    return ::testing::AssertionSuccess();
}

// Enter over the object at (x, y): the form headed with its id; its name and type typed in.
::testing::AssertionResult name_object(e2e::editor_run &run, int x, int y, int id, const std::string &name,
                                       const std::string &type_name)
{
    run.move(x, y);
    run.settle(100ms);
    run.tap(XK_Return);
    const std::string heading = "Object " + std::to_string(id);
    e2e::screen_image shot;
    const bool shown = run.wait_screen(
        [&](const e2e::screen_image &s) { return s.text_at(128, 158, heading, OVERLAY_HEADING_COLOUR); }, 10s, &shot);
    if (!shown)
        return ::testing::AssertionFailure() << "no form headed " << heading;
    type(run, name);
    run.tap(XK_Tab, 30ms);
    type(run, type_name);
    run.wait_screen([&](const e2e::screen_image &s) { shot = s; return true; }, 1s);
    shot.save_png(::testing::TempDir() + "e2e_objects_form_" + std::to_string(id) + ".png");
    run.tap(XK_Return);
    run.move(REST_X, REST_Y);
    return ::testing::AssertionSuccess();
}

// The objects of a level, one line each: id, name, type, shape and box.
std::string objects_of(const level &lv)
{
    std::ostringstream out;
    for (const object_layer &l : lv.object_layers)
        for (const level_object &o : l.objects)
            out << o.id << " '" << o.name << "' '" << o.type << "' " << int(o.shape) << " " << o.x << "," << o.y << " "
                << o.width << "x" << o.height << "\n";
    return out.str();
}

std::string rect_line(int x, int y, const std::string &name, const std::string &type_name)
{
    return "1 '" + name + "' '" + type_name + "' " + std::to_string(int(object_shape::rectangle)) + " " +
           std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(RECT_W) + "x" + std::to_string(RECT_H) + "\n";
}

std::string point_line(const std::string &name, const std::string &type_name)
{
    return "2 '" + name + "' '" + type_name + "' " + std::to_string(int(object_shape::point)) + " " +
           std::to_string(POINT_X) + "," + std::to_string(POINT_Y) + " 0x0\n";
}

::testing::AssertionResult saved(e2e::editor_run &run, std::string &objects)
{
    const auto notice = [](const e2e::screen_image &s) { return s.text_at(320, 245, "MAP SAVED"); };
    chord(run, XK_Control_L, XK_s);
    if (!run.wait_screen(notice, 10s) || !run.wait_screen([&](const e2e::screen_image &s) { return !notice(s); }, 10s))
        return ::testing::AssertionFailure() << "no MAP SAVED notice came and went";
    level lv;
    if (read_level_file((run.folder() + "/vexa00.map").c_str(), lv) != map_read_result::ok)
        return ::testing::AssertionFailure() << "the saved level does not read";
    objects = objects_of(lv);
    return ::testing::AssertionSuccess();
}

bool outline_at(const e2e::screen_image &s, int x, int y) { return s.at(x, y) == OBJECT_COLOUR; }

// What Tiled reads of the level exported to a .tmj: its own JSON of it.
nlohmann::json tiled_json(const e2e::editor_run &run)
{
    const std::string dir = "'" + run.folder() + "'";
    const std::string line = "cd " + dir + " && '" TESSARN_MAP_BINARY "' export vexa00.map level.tmj > tool.log 2>&1 && "
                             "QT_QPA_PLATFORM=offscreen tiled --export-map json level.tmj tiled.json >> tool.log 2>&1";
    if (std::system(line.c_str()) != 0)
        return {};
    std::ifstream in(run.folder() + "/tiled.json");
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json *object_named(const nlohmann::json &map, const std::string &name)
{
    if (!map.is_object() || !map.contains("layers"))
        return nullptr;
    for (const nlohmann::json &layer : map["layers"])
        if (layer.value("type", "") == "objectgroup")
            for (const nlohmann::json &o : layer["objects"])
                if (o.value("name", "") == name)
                    return &o;
    return nullptr;
}

TEST(e2e_objects, PlacedNamedMovedRemovedEachUndoneAndExportedToTiled)
{
    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    run.move(REST_X, REST_Y);
    run.tap(XK_0);  // the near zoom: a frame pixel is a pixel of the level's 40-pixel cells
    run.tap(XK_o);
    std::vector<std::string> states = {""};  // what the saved level holds after each change
    auto after_change = [&](const std::string &want, const char *what) {
        std::string got;
        ASSERT_TRUE(saved(run, got)) << what;
        EXPECT_EQ(got, want) << what;
        states.push_back(want);
    };

    ASSERT_TRUE(drag_to(run, RECT_X, RECT_Y, RECT_X + RECT_W, RECT_Y + RECT_H, [](const e2e::screen_image &s) {
        return outline_at(s, RECT_X + RECT_W, RECT_Y + RECT_H / 2) && outline_at(s, RECT_X + RECT_W / 2, RECT_Y + RECT_H);
    }));
    after_change(rect_line(RECT_X, RECT_Y, "", ""), "the rectangle drawn");
    run.click(POINT_X, POINT_Y);
    run.move(REST_X, REST_Y);
    after_change(rect_line(RECT_X, RECT_Y, "", "") + point_line("", ""), "the point placed");
    ASSERT_TRUE(name_object(run, RECT_X + 10, RECT_Y + 10, 1, "door", "trigger"));
    after_change(rect_line(RECT_X, RECT_Y, "door", "trigger") + point_line("", ""), "the rectangle named");
    ASSERT_TRUE(name_object(run, POINT_X + 1, POINT_Y + 1, 2, "spawn", "start"));
    const std::string named = rect_line(RECT_X, RECT_Y, "door", "trigger") + point_line("spawn", "start");
    after_change(named, "the point named");
    const int grab_x = RECT_X + 10, grab_y = RECT_Y + 10;
    ASSERT_TRUE(drag_to(run, grab_x, grab_y, grab_x + MOVE_X, grab_y + MOVE_Y, [](const e2e::screen_image &s) {
        return outline_at(s, RECT_X + RECT_W + MOVE_X, RECT_Y + RECT_H / 2 + MOVE_Y);
    }));
    const std::string moved = rect_line(RECT_X + MOVE_X, RECT_Y + MOVE_Y, "door", "trigger") + point_line("spawn", "start");
    after_change(moved, "the rectangle moved");

    const nlohmann::json map = tiled_json(run);
    const nlohmann::json *door = object_named(map, "door"), *spawn = object_named(map, "spawn");
    ASSERT_TRUE(door && spawn) << "Tiled's JSON lacks the objects: " << map.dump();
    EXPECT_EQ(door->value("type", ""), "trigger");
    EXPECT_EQ(door->value("x", -1.0), RECT_X + MOVE_X);
    EXPECT_EQ(door->value("y", -1.0), RECT_Y + MOVE_Y);
    EXPECT_EQ(door->value("width", -1.0), RECT_W);
    EXPECT_EQ(door->value("height", -1.0), RECT_H);
    EXPECT_EQ(spawn->value("type", ""), "start");
    EXPECT_TRUE(spawn->value("point", false));
    EXPECT_EQ(spawn->value("x", -1.0), POINT_X);
    EXPECT_EQ(spawn->value("y", -1.0), POINT_Y);

    run.move(POINT_X, POINT_Y);
    run.settle(100ms);
    run.tap(XK_Delete);
    run.move(REST_X, REST_Y);
    after_change(rect_line(RECT_X + MOVE_X, RECT_Y + MOVE_Y, "door", "trigger"), "the point removed");

    // Each change is one step: one Ctrl+Z a change takes the level back through every state.
    for (size_t i = states.size() - 1; i-- > 0;) {
        chord(run, XK_Control_L, XK_z);
        std::string got;
        ASSERT_TRUE(saved(run, got));
        EXPECT_EQ(got, states[i]) << "after undoing change " << i + 1;
    }
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
