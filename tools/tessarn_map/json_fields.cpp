/*
 * Reads single fields of a parsed JSON object and words the complaint when one has the wrong type.
 * The text, bool and number readers count a missing key as success and hand back the fallback, but
 * a key that is present with another type, null included, fails. whole_field is stricter: a
 * missing key fails too, and it writes no message, so its caller must word one.
 */
#include "tools/tessarn_map/json_fields.h"

#include "tools/tessarn_map/json_read.h"

using nlohmann::json;

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// Owner layers[2] with key x gives layers[2].x; with no owner the key stands alone in quotes.
std::string field_name(const std::string &owner, const char *key)
{
    return owner.empty() ? std::string("\"") + key + "\"" : owner + "." + key;
}

bool wrong_type(std::string &error, const std::string &field, const json &value, const char *wanted)
{
    return fault(error, field + " has the wrong type: " + describe(value) + ", not " + wanted);
}

bool text_field(const json &object, const std::string &owner, const char *key, const char *fallback,
                std::string &value, std::string &error)
{
    // The test must come before object[key], since reading a missing key of a const object is
    // undefined in this library.
    if (!object.contains(key)) {
        value = fallback;
        return true;
    }
    if (!object[key].is_string())
        return wrong_type(error, field_name(owner, key), object[key], "text");
    value = object[key].get<std::string>();
    return true;
}

bool bool_field(const json &object, const std::string &owner, const char *key, bool fallback, bool &value,
                std::string &error)
{
    value = fallback;
    if (!object.contains(key))
        return true;
    if (!object[key].is_boolean())
        return wrong_type(error, field_name(owner, key), object[key], "true or false");
    value = object[key].get<bool>();
    return true;
}

bool number_field(const json &object, const std::string &owner, const char *key, double fallback, double &value,
                  std::string &error)
{
    value = fallback;
    if (!object.contains(key))
        return true;
    if (!object[key].is_number())
        return wrong_type(error, field_name(owner, key), object[key], "a number");
    value = object[key].get<double>();
    return true;
}

bool whole_field(const json &object, const char *key, long long lo, long long hi, long long &value)
{
    // A number written as 3.0 is parsed as floating point, so it is refused here although it is
    // whole.
    if (!object.contains(key) || !object[key].is_number_integer())
        return false;
    // Must come before the signed read below: 18446744073709551615 would turn into -1 there and
    // pass whenever lo is negative.
    if (object[key].is_number_unsigned() && object[key].get<unsigned long long>() > (unsigned long long)hi)
        return false;
    value = object[key].get<long long>();
    // value has been written even when the range test fails, so callers must go by the result.
    return value >= lo && value <= hi;
}
