#include "view/object_outlines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "view/frame_state.h"

namespace {

struct screen_point {
    double x, y;
};

// Where the level's pixels lie in the frame at this view and zoom.
struct object_scale {
    double per_px_x, per_px_y;  // frame pixels per level pixel
    double origin_x, origin_y;  // frame pixel of the level's pixel (0, 0)
};

object_scale scale_of(const frame_view &v)
{
    const int side = zoom_cell_px(v.zoom_mode);
    const double across = double(side) / std::max(1, v.lv->cell_w_px);
    const double down = double(side) / std::max(1, v.lv->cell_h_px);
    return {across, down, -double(v.view_x) * side, -double(v.view_y) * side};
}

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREES_HALF_TURN = 180.0;

// The shape's corners relative to the object's place, before its rotation.
std::vector<object_point> outline_of(const level_object &o)
{
    const double w = o.width, h = o.height;
    if (o.tile != CELL_EMPTY)
        return {{0, -h}, {w, -h}, {w, 0}, {0, 0}};
    switch (o.shape) {
    case object_shape::rectangle: return {{0, 0}, {w, 0}, {w, h}, {0, h}};
    case object_shape::ellipse: {
        std::vector<object_point> ring;
        for (int i = 0; i < ELLIPSE_SEGMENTS; ++i) {
            const double t = 2 * PI * i / ELLIPSE_SEGMENTS;
            ring.push_back({w / 2 + w / 2 * std::cos(t), h / 2 + h / 2 * std::sin(t)});
        }
        return ring;
    }
    case object_shape::polygon:
    case object_shape::polyline: return o.points;
    case object_shape::point: break;
    }
    return {};
}

// Turned clockwise (the frame's y runs down) about the object's place, then into the frame.
std::vector<screen_point> placed(const level_object &o, const std::vector<object_point> &corners,
                                 const object_scale &s)
{
    const double turn = o.rotation * PI / DEGREES_HALF_TURN;
    const double c = std::cos(turn), n = std::sin(turn);
    std::vector<screen_point> out;
    for (const object_point &p : corners) {
        const double x = o.x + p.x * c - p.y * n, y = o.y + p.x * n + p.y * c;
        out.push_back({s.origin_x + x * s.per_px_x, s.origin_y + y * s.per_px_y});
    }
    return out;
}

// The part of the segment inside the frame (Liang and Barsky's clip), so
// the library is only ever given a line on the frame, however far off the
// object lies.
void frame_line(screen_point a, screen_point b)
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, SCREEN_W_PX - 1 - a.x, a.y, SCREEN_H_PX - 1 - a.y};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return;
    line(buffer, int(std::lround(a.x + t0 * dx)), int(std::lround(a.y + t0 * dy)), int(std::lround(a.x + t1 * dx)),
         int(std::lround(a.y + t1 * dy)), OBJECT_COLOUR);
}

void draw_outline(const std::vector<screen_point> &corners, bool closed)
{
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        frame_line(corners[i], corners[i + 1]);
    if (closed && corners.size() > 2)
        frame_line(corners.back(), corners.front());
}

void draw_point_mark(screen_point at)
{
    const double r = POINT_MARK_PX;
    draw_outline({{at.x, at.y - r}, {at.x + r, at.y}, {at.x, at.y + r}, {at.x - r, at.y}}, true);
}

// Centred above the outline's highest point, with a shadow to read it on any tile.
void draw_name(const std::string &name, const std::vector<screen_point> &corners)
{
    if (name.empty() || corners.empty())
        return;
    double left = corners[0].x, right = left, top = corners[0].y;
    for (const screen_point &p : corners) {
        left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y);
    }
    const double x = (left + right) / 2, y = top - OBJECT_NAME_GAP_PX - FONT_PX;
    // Off the frame by more than a name's length is nowhere the library need look.
    const double reach = double(SCREEN_W_PX) + FONT_PX * double(name.size());
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > reach || y < -FONT_PX || y > SCREEN_H_PX)
        return;
    textout_centre(buffer, font, name.c_str(), int(x) + 1, int(y) + 1, BLACK);
    textout_centre(buffer, font, name.c_str(), int(x), int(y), OBJECT_COLOUR);
}

void draw_object(const level_object &o, const object_scale &s)
{
    const std::vector<screen_point> corners = placed(o, outline_of(o), s);
    const bool is_point = corners.size() < 2 || (o.tile == CELL_EMPTY && o.shape != object_shape::polyline &&
                                              o.shape != object_shape::polygon && o.width == 0 && o.height == 0);
    if (is_point) {
        const std::vector<screen_point> at = placed(o, {{0, 0}}, s);
        draw_point_mark(at[0]);
        draw_name(o.name, {{at[0].x, at[0].y - POINT_MARK_PX}});
        return;
    }
    draw_outline(corners, o.shape != object_shape::polyline || o.tile != CELL_EMPTY);
    draw_name(o.name, corners);
}

// The drag by hand: the rectangle from the press to the pointer, or the
// object dragged drawn where it would go, over its outline where it is.
void draw_drag(const frame_view &v, const object_scale &s)
{
    const object_drag_view &d = v.object_drag;
    if (!d.moves) {
        const screen_point a{double(d.from_x), double(d.from_y)}, b{double(d.to_x), double(d.to_y)};
        draw_outline({a, {b.x, a.y}, b, {a.x, b.y}}, true);
        return;
    }
    const std::vector<object_layer> &layers = v.lv->object_layers;
    if (d.layer < 0 || d.layer >= int(layers.size()) || d.index < 0 || d.index >= int(layers[d.layer].objects.size()))
        return;
    level_object moved = layers[d.layer].objects[d.index];
    moved.x += (d.to_x - d.from_x) / s.per_px_x;
    moved.y += (d.to_y - d.from_y) / s.per_px_y;
    draw_object(moved, s);
}

}  // namespace

void draw_objects(const frame_view &v)
{
    const object_scale s = scale_of(v);
    for (const object_layer &layer : v.lv->object_layers) {
        if (layer.hidden)
            continue;
        for (const level_object &o : layer.objects)
            if (o.visible)
                draw_object(o, s);
    }
    if (v.object_drag.shown)
        draw_drag(v, s);
}
