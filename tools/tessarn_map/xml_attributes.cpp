/*
 * Reads attributes of tinyxml2 elements into checked values. Each reader puts the fallback in
 * place, accepts an absent attribute unless it is required, and otherwise parses the text or fails
 * with a message that names the element.
 */
#include "tools/tessarn_map/xml_attributes.h"

#include <cmath>
#include <cstdlib>

#include "io/printable_text.h"
#include "tools/tessarn_map/whole_number.h"

using tinyxml2::XMLElement;

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// The id is used only when there is no name.
std::string element_name(const XMLElement *e)
{
    const char *name = e->Attribute("name");
    const char *id = name ? nullptr : e->Attribute("id");
    return std::string("<") + e->Name() + (name ? " name=\"" + shown(name) + "\"" : std::string()) +
           (id ? " id=\"" + shown(id) + "\"" : std::string()) + ">";
}

// Attribute gives null for an absent attribute, which a std::string must not be built from.
std::string text_of(const char *text) { return text ? text : ""; }

bool whole_attribute(const XMLElement *e, const char *name, long long lo, long long hi, bool required,
                     long long fallback, long long &value, std::string &error)
{
    const char *text = e->Attribute(name);
    value = fallback;
    if (!text && !required)
        return true;
    if (text && parse_whole(text, lo, hi, value))
        return true;
    return fault(error, element_name(e) + " " + name + " is " + (text ? "\"" + shown(text) + "\"" : "missing") +
                            ", not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
}

bool number_attribute(const XMLElement *e, const char *name, double fallback, double &value, std::string &error)
{
    const char *text = e->Attribute(name);
    value = fallback;
    if (!text)
        return true;
    char *end = nullptr;
    value = std::strtod(text, &end);
    // The end test refuses trailing text such as "1.5x", the first test an empty attribute, and
    // isfinite the "inf" and "nan" that strtod accepts.
    if (*text && end && *end == '\0' && std::isfinite(value))
        return true;
    return fault(error, element_name(e) + " " + name + " is \"" + shown(text) + "\", not a number");
}

bool visible_attribute(const XMLElement *e, bool &visible, std::string &error)
{
    long long shown_flag = 1;
    // On failure visible keeps the caller's value.
    if (!whole_attribute(e, "visible", 0, 1, false, 1, shown_flag, error))
        return false;
    visible = shown_flag == 1;
    return true;
}
