/*
 * Converts a custom property between its stored text and a JSON value, in both directions. The
 * stored type name picks the parser on the way to JSON, while the kind of the JSON value picks the
 * type name on the way back. Text that does not parse as its type passes through as a JSON string,
 * so odd values survive instead of failing.
 */
#include "tools/tessarn_map/tiled_properties.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "tools/tessarn_map/json_read.h"
#include "tools/tessarn_map/number_text.h"
#include "tools/tessarn_map/whole_number.h"

using nlohmann::json;

static bool whole_text(const std::string &text, long long &value)
{
    return parse_whole(text, std::numeric_limits<long long>::min() + 1, std::numeric_limits<long long>::max(), value);
}

// The empty test is needed because strtod stops at the terminator of "" too. "1.5x" fails on the
// leftover x, and "inf" or "nan" on isfinite, since JSON has no such numbers.
static bool number_of(const std::string &text, double &value)
{
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

json property_json(const object_property &p)
{
    long long whole = 0;
    double number = 0;
    if ((p.type == "int" || p.type == "object") && whole_text(p.value, whole))
        return whole;
    if (p.type == "float" && number_of(p.value, number))
        return number;
    if (p.type == "bool" && (p.value == "true" || p.value == "false"))
        return p.value == "true";
    if (p.type == CLASS_PROPERTY && is_class_text(p.value))
        return class_members(p.value);
    return p.value;
}

std::string property_text(const json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_float())
        return number_text(value.get<double>());
    if (value.is_null())
        return "";
    return value.dump();
}

object_property property_of_json(const std::string &name, const json &value)
{
    // Integers are tested before is_number, which is true for them as well. Null and arrays end up
    // as strings.
    const char *type = value.is_boolean()          ? "bool"
                       : value.is_number_integer() ? "int"
                       : value.is_number()         ? "float"
                       : value.is_object()         ? CLASS_PROPERTY
                                                   : STRING_PROPERTY;
    return {name, type, property_text(value)};
}

json class_members(const std::string &text)
{
    json members;
    std::string error;
    if (!parse_json(text, members, error) || !members.is_object())
        return json::object();
    return members;
}

bool is_class_text(const std::string &text)
{
    json members;
    std::string error;
    return parse_json(text, members, error) && members.is_object();
}
