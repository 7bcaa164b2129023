/*
 * Reads one object group of a Tiled XML map into an object layer, and prints such a layer back as
 * XML. Reading goes from the group to each object and on to its shape and properties; the members
 * of a class property are read by recursion and folded into one JSON text, which printing takes
 * apart again into nested elements. Output is streamed to the printer, so an element's attributes
 * must be pushed right after it is opened, before any text or child element.
 */
#include "tools/tessarn_map/tmx_objects.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "io/printable_text.h"
#include "tools/tessarn_map/number_text.h"
#include "tools/tessarn_map/tiled_properties.h"
#include "tools/tessarn_map/xml_attributes.h"

using nlohmann::json;
using tinyxml2::XMLElement;

constexpr int CLASS_DEPTH_MAX = 8;  // class properties inside class properties; Tiled's own stay far below

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// --- reading ---

static bool read_members(const XMLElement *properties, int depth, json &members, std::string &error);

// A property's value as text: its value attribute, or its text for a string of several lines,
// or for a class of members the JSON object of them.
static bool property_value(const XMLElement *p, const std::string &type, int depth, std::string &value,
                           std::string &error)
{
    const XMLElement *inner = p->FirstChildElement("properties");
    // A class without an inner "properties" element is read like a plain value here. Only the
    // attribute's presence counts, so value="" gives an empty text and the element's own text is
    // not looked at.
    if (type != CLASS_PROPERTY || !inner) {
        value = p->Attribute("value") ? p->Attribute("value") : text_of(p->GetText());
        return true;
    }
    // Bounds the recursion between this function and read_members. An object's own properties have
    // depth 0 and each class adds 1, so classes with members are read at depths 0 to 7, and one at
    // depth 8 is a fault.
    if (depth >= CLASS_DEPTH_MAX)
        return fault(error, element_name(p) + " nests class properties more than " +
                                std::to_string(CLASS_DEPTH_MAX) + " deep");
    json members = json::object();
    if (!read_members(inner, depth + 1, members, error))
        return false;
    value = members.dump();
    return true;
}

static bool read_property(const XMLElement *p, int depth, object_property &out, std::string &error)
{
    out.name = text_of(p->Attribute("name"));
    // Tiled leaves the type out for a string, so a missing attribute has to be read as one.
    out.type = p->Attribute("type") ? p->Attribute("type") : STRING_PROPERTY;
    return property_value(p, out.type, depth, out.value, error);
}

static bool read_members(const XMLElement *properties, int depth, json &members, std::string &error)
{
    for (const XMLElement *p = properties->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        object_property member;
        if (!read_property(p, depth, member, error))
            return false;
        // Members are keyed by name: of two with the same name, the later one stands. This JSON
        // type sorts its keys, so the text made from them lists the members by name and not in the
        // file's order.
        members[member.name] = property_json(member);
    }
    return true;
}

static bool read_properties(const XMLElement *object, std::vector<object_property> &properties, std::string &error)
{
    const XMLElement *list = object->FirstChildElement("properties");
    // An object without a "properties" element starts the loop at null and so has none.
    for (const XMLElement *p = list ? list->FirstChildElement("property") : nullptr; p;
         p = p->NextSiblingElement("property")) {
        properties.emplace_back();
        if (!read_property(p, 0, properties.back(), error))
            return false;
    }
    return true;
}

// "0,0 32,0 32,16": each corner's x and y in pixels from the object's place.
static bool read_points(const XMLElement *shape, std::vector<object_point> &points, std::string &error)
{
    const char *text = shape->Attribute("points");
    // A missing attribute is read as an empty text and gives no points. The body runs only for
    // text that is there, so the message below can show it.
    for (const char *at = text ? text : ""; *at;) {
        char *end = nullptr;
        object_point p{};
        // strtod moves end past the number, or leaves it at the start if there is none. For "32,16
        // 0,0" it stops at the comma, Y is read from the next character, and end then stands at
        // the space.
        p.x = std::strtod(at, &end);
        const bool comma = end != at && *end == ',';
        // Without a comma Y is still read from a valid place, where X ended; the test below turns
        // the pair down anyway.
        const char *y_at = comma ? end + 1 : end;
        p.y = std::strtod(y_at, &end);
        // What follows Y must be a space or the end, so "1,2,3" is a fault at the second comma.
        // strtod also accepts inf and nan as numbers, which is why both values are tested for
        // being finite.
        if (!comma || end == y_at || (*end && *end != ' ') || !std::isfinite(p.x) || !std::isfinite(p.y))
            return fault(error, element_name(shape->Parent()->ToElement()) + " <" + shape->Name() + "> points \"" +
                                    shown(text) + "\" are not pairs X,Y");
        points.push_back(p);
        // Skips a run of spaces, so wider gaps and trailing spaces do not start an empty pair.
        for (at = end; *at == ' ';)
            ++at;
    }
    return true;
}

static bool read_shape(const XMLElement *e, level_object &o, std::string &error)
{
    static const struct {
        const char *element;
        object_shape shape;
    } SHAPES[] = {{"ellipse", object_shape::ellipse}, {"point", object_shape::point},
                  {"polygon", object_shape::polygon}, {"polyline", object_shape::polyline}};
    // The presence of the element is enough here, unlike the flags in JSON. A polygon or polyline
    // ends the search, while a point found after an ellipse replaces it; an object with none of
    // these elements keeps the shape it had.
    for (const auto &s : SHAPES)
        if (const XMLElement *shape = e->FirstChildElement(s.element)) {
            o.shape = s.shape;
            if (s.shape == object_shape::polygon || s.shape == object_shape::polyline)
                return read_points(shape, o.points, error);
        }
    return true;
}

static bool read_object(const XMLElement *e, tiled_object &t, std::string &error)
{
    level_object &o = t.object;
    long long id = 0, gid = 0;
    if (!whole_attribute(e, "id", 0, TILED_ID_MAX, false, 0, id, error) ||
        !whole_attribute(e, "gid", 0, GID_MAX, false, 0, gid, error) ||
        !visible_attribute(e, o.visible, error))
        return false;
    const struct {
        const char *name;
        double *value;
    } numbers[] = {{"x", &o.x}, {"y", &o.y}, {"width", &o.width}, {"height", &o.height}, {"rotation", &o.rotation}};
    for (const auto &n : numbers)
        if (!number_attribute(e, n.name, 0, *n.value, error))
            return false;
    o.id = uint32_t(id);
    t.gid = uint32_t(gid);
    o.name = text_of(e->Attribute("name"));
    // "class" is read only where "type" is missing; an empty "type" still takes precedence.
    o.type = text_of(e->Attribute(e->Attribute("type") ? "type" : "class"));
    // Names the object by its id and not by its place in the group, so this has to come after the
    // id is read.
    t.owner = element_name(e->Parent()->ToElement()) + " <object id=\"" + std::to_string(id) + "\">";
    return read_shape(e, o, error) && read_properties(e, o.properties, error);
}

bool read_object_layer(const XMLElement *group, bool hidden, int below, tiled_object_layer &layer,
                       std::string &error)
{
    layer.layer.name = text_of(group->Attribute("name"));
    layer.layer.hidden = hidden;
    layer.layer.above_tile_layers = below;
    // Only "object" children are visited, so the group's own properties are passed over.
    for (const XMLElement *e = group->FirstChildElement("object"); e; e = e->NextSiblingElement("object")) {
        // Tested before the next object is added, so exactly OBJECTS_MAX are accepted and one more
        // is a fault.
        if (layer.objects.size() == OBJECTS_MAX)
            return fault(error, element_name(group) + " holds more than " + std::to_string(OBJECTS_MAX) + " objects");
        layer.objects.emplace_back();
        if (!read_object(e, layer.objects.back(), error))
            return false;
    }
    return true;
}

// --- writing ---

static void print_members(tinyxml2::XMLPrinter &out, const json &members);

static void print_property(tinyxml2::XMLPrinter &out, const object_property &p)
{
    out.OpenElement("property");
    out.PushAttribute("name", p.name.c_str());
    // A string's type is left out, matching what read_property assumes for a missing one.
    if (p.type != STRING_PROPERTY)
        out.PushAttribute("type", p.type.c_str());
    // A class whose value is not the text of a class goes on to the branches below, so its text is
    // still written.
    if (p.type == CLASS_PROPERTY && is_class_text(p.value)) {
        print_members(out, class_members(p.value));
    } else if (p.value.find('\n') != std::string::npos) {
        out.PushText(p.value.c_str());  // Tiled keeps a text of several lines as the element's own
    } else {
        out.PushAttribute("value", p.value.c_str());
    }
    out.CloseElement();
}

static void print_members(tinyxml2::XMLPrinter &out, const json &members)
{
    out.OpenElement("properties");
    // Each member becomes a property of its own, and one that is a class comes back here through
    // print_property, so the nesting in the JSON text becomes nesting of elements.
    for (const auto &[name, value] : members.items())
        print_property(out, property_of_json(name, value));
    out.CloseElement();
}

static void print_points(tinyxml2::XMLPrinter &out, const char *shape, const std::vector<object_point> &points)
{
    std::string text;
    // Writes the form that read_points takes: 0, 0 and 32, 16 become "0,0 32,16", with a space
    // between pairs and none at the ends.
    for (const object_point &p : points)
        text += (text.empty() ? "" : " ") + number_text(p.x) + "," + number_text(p.y);
    out.OpenElement(shape);
    out.PushAttribute("points", text.c_str());
    out.CloseElement();
}

// A rectangle is the object without a shape element; the others name theirs.
static void print_shape(tinyxml2::XMLPrinter &out, const level_object &o)
{
    // Indexed by the number behind object_shape, so the entries must stand in the order of that
    // enum, and a new shape needs an entry here as well as in read_shape. The null entry is the
    // rectangle, for which nothing is printed.
    static const char *const ELEMENTS[] = {nullptr, "ellipse", "point", "polygon", "polyline"};
    const char *element = ELEMENTS[int(o.shape)];
    if (o.shape == object_shape::polygon || o.shape == object_shape::polyline) {
        print_points(out, element, o.points);
    } else if (element) {
        out.OpenElement(element);
        out.CloseElement();
    }
}

// Attributes as Tiled writes them: those at their default left out.
static void print_object(tinyxml2::XMLPrinter &out, const level_object &o)
{
    out.OpenElement("object");
    out.PushAttribute("id", o.id);
    if (!o.name.empty())
        out.PushAttribute("name", o.name.c_str());
    if (!o.type.empty())
        out.PushAttribute("type", o.type.c_str());
    if (!cell_empty(o.tile))
        out.PushAttribute("gid", gid_of_cell(o.tile));
    out.PushAttribute("x", number_text(o.x).c_str());
    out.PushAttribute("y", number_text(o.y).c_str());
    // Zero is what the reader takes for these when they are absent, so leaving them out loses
    // nothing; x and y are written even at 0.
    for (const auto &[name, value] : {std::pair{"width", o.width}, {"height", o.height}, {"rotation", o.rotation}})
        if (value != 0)
            out.PushAttribute(name, number_text(value).c_str());
    if (!o.visible)
        out.PushAttribute("visible", 0);
    // This must stay below the last attribute, since opening a child element ends the object's
    // start tag.
    if (!o.properties.empty()) {
        out.OpenElement("properties");
        for (const object_property &p : o.properties)
            print_property(out, p);
        out.CloseElement();
    }
    print_shape(out, o);
    out.CloseElement();
}

void print_object_layer(tinyxml2::XMLPrinter &out, const object_layer &layer, int id)
{
    out.OpenElement("objectgroup");
    out.PushAttribute("id", id);
    out.PushAttribute("name", layer.name.c_str());
    // Written only when the layer is hidden, since a group without the attribute is visible in
    // Tiled.
    if (layer.hidden)
        out.PushAttribute("visible", 0);
    for (const level_object &o : layer.objects)
        print_object(out, o);
    out.CloseElement();
}
