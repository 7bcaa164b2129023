/*
 * Finds objects by place or id and edits them on a copy of the level's object layers. Each edit
 * copies the whole vector, changes the copy and hands it to set_object_layers, whose answer
 * becomes the edit's own result. An object_ref is a pair of indices, so the edits check it against
 * the level before using it.
 */
#include "map/object_edit.h"

#include <algorithm>
#include <cmath>

#include "map/layer_edit.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREES_HALF_TURN = 180.0;

// The layer is tested before the index because the index's bound is read from that layer; the
// default ref of -1, -1 fails at once.
bool valid(const level &lv, object_ref r)
{
    return r.layer >= 0 && r.layer < int(lv.object_layers.size()) && r.index >= 0 &&
           r.index < int(lv.object_layers[r.layer].objects.size());
}

// The place (x, y) in the object's own frame: from its place, turned back by its rotation.
object_point in_own_frame(const level_object &o, double x, double y)
{
    // Turning by the negative angle undoes the object's rotation. For an object at (10, 10)
    // rotated 90 degrees, the place (10, 15) gives dx 0 and dy 5, and comes out as (5, 0), along
    // the object's own x axis.
    const double turn = -o.rotation * PI / DEGREES_HALF_TURN;
    const double dx = x - o.x, dy = y - o.y;
    return {dx * std::cos(turn) - dy * std::sin(turn), dx * std::sin(turn) + dy * std::cos(turn)};
}

// Takes its bounds in either order, both included, so a negative width or height still spans a
// box.
bool within(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

bool holds(const level_object &o, double x, double y)
{
    if (!o.visible)
        return false;
    const object_point p = in_own_frame(o, x, y);
    // Tested before the shape, which a tile object's hit ignores. Its box rises from its place:
    // with height 32, p.y runs from -32 to 0.
    if (o.tile != CELL_EMPTY)  // a tile object's place is its bottom-left corner
        return within(p.x, 0, o.width) && within(p.y, -o.height, 0);
    switch (o.shape) {
    case object_shape::point: return std::hypot(p.x, p.y) <= POINT_REACH_PX;
    case object_shape::rectangle:
    case object_shape::ellipse: return within(p.x, 0, o.width) && within(p.y, 0, o.height);
    case object_shape::polygon:
    case object_shape::polyline: break;
    }
    // The corner box starts from points[0], so a shape without corners must leave here.
    if (o.points.empty())
        return false;
    double x1 = o.points[0].x, x2 = x1, y1 = o.points[0].y, y2 = y1;
    for (const object_point &c : o.points) {
        x1 = std::min(x1, c.x), x2 = std::max(x2, c.x);
        y1 = std::min(y1, c.y), y2 = std::max(y2, c.y);
    }
    return within(p.x, x1, x2) && within(p.y, y1, y2);
}

// The level's next id, or past every id it holds should that not be kept up.
uint32_t unused_id(const level &lv)
{
    // At least 1, which keeps 0 free for place_object to mean that nothing changed. With
    // next_object_id 5 and an object of id 9 held, the result is 10.
    uint32_t id = std::max<uint32_t>(lv.next_object_id, 1);
    for (const object_layer &l : lv.object_layers)
        for (const level_object &o : l.objects)
            id = std::max(id, o.id + 1);
    return id;
}

}  // namespace

int current_object_layer(const level &lv)
{
    for (int l = int(lv.object_layers.size()) - 1; l >= 0; --l)
        if (!lv.object_layers[l].hidden)
            return l;
    return -1;
}

object_ref object_at(const level &lv, double x, double y)
{
    for (int l = int(lv.object_layers.size()) - 1; l >= 0; --l) {
        const object_layer &layer = lv.object_layers[l];
        if (layer.hidden)
            continue;
        // Later objects count as lying above earlier ones, so the search runs backwards and the
        // first hit is the topmost.
        for (int i = int(layer.objects.size()) - 1; i >= 0; --i)
            if (holds(layer.objects[i], x, y))
                return {l, i};
    }
    return {};
}

object_ref object_with_id(const level &lv, uint32_t id)
{
    for (int l = 0; l < int(lv.object_layers.size()); ++l)
        for (int i = 0; i < int(lv.object_layers[l].objects.size()); ++i)
            if (lv.object_layers[l].objects[i].id == id)
                return {l, i};
    return {};
}

// The pointer leads into the level's own vector, so it must not be kept across a change to the
// object layers.
const level_object *object_of(const level &lv, object_ref r)
{
    return valid(lv, r) ? &lv.object_layers[r.layer].objects[r.index] : nullptr;
}

uint32_t place_object(level &lv, level_object o)
{
    std::vector<object_layer> layers = lv.object_layers;
    int layer = current_object_layer(lv);
    if (layer < 0) {
        // The copy has the same order as lv, so an index from current_object_layer fits both; only
        // a layer made here needs a new one.
        layers.push_back({NEW_OBJECT_LAYER_NAME, false, int(lv.layers.size()), {}});
        layer = int(layers.size()) - 1;
    }
    o.id = unused_id(lv);
    layers[layer].objects.push_back(o);
    return set_object_layers(lv, std::move(layers)) ? o.id : 0;
}

bool move_object(level &lv, object_ref r, double dx, double dy)
{
    if (!valid(lv, r))
        return false;
    std::vector<object_layer> layers = lv.object_layers;
    level_object &o = layers[r.layer].objects[r.index];
    o.x += dx;
    o.y += dy;
    return set_object_layers(lv, std::move(layers));
}

bool remove_object(level &lv, object_ref r)
{
    if (!valid(lv, r))
        return false;
    std::vector<object_layer> layers = lv.object_layers;
    std::vector<level_object> &objects = layers[r.layer].objects;
    // Later objects of the layer move down one index, so refs to them go stale; their ids still
    // find them through object_with_id.
    objects.erase(objects.begin() + r.index);
    return set_object_layers(lv, std::move(layers));
}

bool name_object(level &lv, object_ref r, const std::string &name, const std::string &type)
{
    if (!valid(lv, r))
        return false;
    std::vector<object_layer> layers = lv.object_layers;
    level_object &o = layers[r.layer].objects[r.index];
    o.name = name;
    o.type = type;
    return set_object_layers(lv, std::move(layers));
}
