/*
 * Reads one object group of a Tiled JSON map into an object layer, and builds the JSON of such a
 * layer for writing. Reading goes from the group to its objects and from each object to its shape
 * and properties, passing down an owner path such as layers[3].objects[0] so that a fault can name
 * its field. An object's tile is only kept as a raw GID on reading, while writing makes the GID
 * from the object's own tile. One table of shapes serves both directions, so a new entry there
 * affects reading and writing together.
 */
#include "tools/tessarn_map/tmj_objects.h"

#include "io/printable_text.h"
#include "tools/tessarn_map/json_fields.h"
#include "tools/tessarn_map/json_read.h"
#include "tools/tessarn_map/tiled_properties.h"

using nlohmann::json;
using nlohmann::ordered_json;

// The shapes other than a rectangle, each a field of its own.
static const struct {
    const char *field;
    object_shape shape;
} SHAPES[] = {{"ellipse", object_shape::ellipse}, {"point", object_shape::point},
              {"polygon", object_shape::polygon}, {"polyline", object_shape::polyline}};

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// --- reading ---

static bool read_points(const json &list, const std::string &owner, std::vector<object_point> &points,
                        std::string &error)
{
    // Points are appended to the list, so it has to come in empty; read_json_object_layer hands
    // out newly made objects, which holds to that.
    if (!list.is_array())
        return wrong_type(error, owner, list, "an array of points");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = owner + "[" + std::to_string(i) + "]";
        object_point p{};
        if (!list[i].is_object())
            return wrong_type(error, at, list[i], "a point {\"x\", \"y\"}");
        if (!number_field(list[i], at, "x", 0, p.x, error) || !number_field(list[i], at, "y", 0, p.y, error))
            return false;
        points.push_back(p);
    }
    return true;
}

static bool read_shape(const json &object, const std::string &owner, level_object &o, std::string &error)
{
    // The table's order settles an object with several shape fields. A polygon or polyline ends
    // the search at once, with polygon tried first; if ellipse and point are both true, point
    // stays because it comes later. Without any of them, o.shape is left as it was.
    for (const auto &s : SHAPES) {
        if (!object.contains(s.field))
            continue;
        const std::string field = field_name(owner, s.field);
        const json &value = object[s.field];
        if (s.shape == object_shape::polygon || s.shape == object_shape::polyline) {
            o.shape = s.shape;
            return read_points(value, field, o.points, error);
        }
        // These two fields are flags, so their presence is not enough: "ellipse": false leaves the
        // shape alone.
        bool on = false;
        if (!bool_field(object, owner, s.field, false, on, error))
            return false;
        if (on)
            o.shape = s.shape;
    }
    return true;
}

static bool read_properties(const json &object, const std::string &owner, std::vector<object_property> &properties,
                            std::string &error)
{
    if (!object.contains("properties"))
        return true;
    const json &list = object["properties"];
    const std::string field = field_name(owner, "properties");
    if (!list.is_array())
        return wrong_type(error, field, list, "an array of properties");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "]";
        object_property p;
        if (!list[i].is_object())
            return wrong_type(error, at, list[i], "a property object");
        // A property without a type counts as a string, which is also the type the XML reader
        // falls back to.
        if (!text_field(list[i], at, "name", "", p.name, error) ||
            !text_field(list[i], at, "type", STRING_PROPERTY, p.type, error))
            return false;
        // A property without a value is kept, with an empty text, so its name and type are not
        // lost.
        p.value = list[i].contains("value") ? property_text(list[i]["value"]) : "";
        properties.push_back(std::move(p));
    }
    return true;
}

static bool read_id_and_gid(const json &object, const std::string &owner, tiled_object &t, std::string &error)
{
    // Both start at 0 and keep it when the field is absent. A GID of 0 stands for no tile, so an
    // object without "gid" needs no flag of its own.
    long long id = 0, gid = 0;
    // Each key carries its own upper limit and the local it fills. The values are narrowed to 32
    // bits only after this loop has checked them.
    for (const auto &[key, hi, value] : {std::tuple{"id", TILED_ID_MAX, &id}, {"gid", GID_MAX, &gid}})
        if (object.contains(key) && !whole_field(object, key, 0, hi, *value))
            return fault(error, field_name(owner, key) + " is " + describe(object[key]) +
                                    ", not a whole number from 0 to " + std::to_string(hi));
    t.object.id = uint32_t(id);
    t.gid = uint32_t(gid);
    return true;
}

static bool read_object(const json &object, const std::string &owner, tiled_object &t, std::string &error)
{
    level_object &o = t.object;
    if (!object.is_object())
        return wrong_type(error, owner, object, "an object");
    t.owner = owner;
    const struct {
        const char *key;
        double *value;
    } numbers[] = {{"x", &o.x}, {"y", &o.y}, {"width", &o.width}, {"height", &o.height}, {"rotation", &o.rotation}};
    for (const auto &n : numbers)
        if (!number_field(object, owner, n.key, 0, *n.value, error))
            return false;
    // "class" is read only where "type" is absent; an empty "type" still takes precedence over a
    // filled "class".
    const char *type_key = object.contains("type") ? "type" : "class";
    return read_id_and_gid(object, owner, t, error) && text_field(object, owner, "name", "", o.name, error) &&
           text_field(object, owner, type_key, "", o.type, error) &&
           bool_field(object, owner, "visible", true, o.visible, error) && read_shape(object, owner, o, error) &&
           read_properties(object, owner, o.properties, error);
}

bool read_json_object_layer(const json &group, const std::string &owner, bool hidden, int below,
                            tiled_object_layer &layer, std::string &error)
{
    layer.layer.hidden = hidden;
    layer.layer.above_tile_layers = below;
    if (!text_field(group, owner, "name", "", layer.layer.name, error))
        return false;
    // A group without the field is an empty layer, not a fault.
    if (!group.contains("objects"))
        return true;
    const json &objects = group["objects"];
    if (!objects.is_array())
        return wrong_type(error, field_name(owner, "objects"), objects, "an array of objects");
    // Tested before the resize below, so a list that is too long is turned down before memory is
    // taken for it. A list of exactly OBJECTS_MAX objects passes.
    if (objects.size() > OBJECTS_MAX)
        return fault(error, field_name(owner, "objects") + " holds more than " + std::to_string(OBJECTS_MAX) +
                                " objects");
    layer.objects.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        if (!read_object(objects[i], owner + ".objects[" + std::to_string(i) + "]", layer.objects[i], error))
            return false;
    return true;
}

// --- writing ---

static ordered_json points_json(const std::vector<object_point> &points)
{
    // Made an array from the start, because a default JSON value is null: an empty list must come
    // out as [].
    ordered_json list = ordered_json::array();
    for (const object_point &p : points)
        list.push_back({{"x", p.x}, {"y", p.y}});
    return list;
}

static ordered_json properties_json(const std::vector<object_property> &properties)
{
    ordered_json list = ordered_json::array();
    for (const object_property &p : properties)
        list.push_back({{"name", p.name}, {"type", p.type}, {"value", property_json(p)}});
    return list;
}

// The fields in the order Tiled writes them.
static ordered_json object_json(const level_object &o)
{
    ordered_json object = {{"id", o.id}, {"name", o.name}, {"type", o.type}, {"x", o.x}, {"y", o.y},
                           {"width", o.width}, {"height", o.height}, {"rotation", o.rotation},
                           {"visible", o.visible}};
    // An object without a tile gets no "gid" at all, which read_id_and_gid reads back as 0.
    if (!cell_empty(o.tile))
        object["gid"] = gid_of_cell(o.tile);
    // A rectangle matches no entry and so gets no shape field. For the others, ellipse gives
    // "ellipse": true, while a polygon gives "polygon" with its list of points.
    for (const auto &s : SHAPES)
        if (o.shape == s.shape)
            object[s.field] = s.shape == object_shape::polygon || s.shape == object_shape::polyline
                                  ? points_json(o.points)
                                  : ordered_json(true);
    // An object without properties leaves the field out, which read_properties accepts as none.
    if (!o.properties.empty())
        object["properties"] = properties_json(o.properties);
    return object;
}

// The id comes from the caller, because tile layers and object layers share one run of ids.
ordered_json object_layer_json(const object_layer &layer, int id)
{
    ordered_json objects = ordered_json::array();
    for (const level_object &o : layer.objects)
        objects.push_back(object_json(o));
    return {{"id", id}, {"name", layer.name}, {"type", "objectgroup"}, {"draworder", "topdown"},
            {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", !layer.hidden}, {"objects", objects}};
}
