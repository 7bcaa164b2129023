#include "tools/tessarn_map/json_read.h"

#include <vector>

#include "io/printable_text.h"

using nlohmann::json;

constexpr size_t SHOWN_PATH_STEPS = 8;  // steps of a deep field's path a message spells out

namespace {

// One open array or object on the way from the top to the current value.
struct path_step {
    bool in_array;
    size_t begun = 0;  // elements of the array begun so far
    std::string key;   // the object's last key
};

// The parser's events, counted and passed on to the library's own tree
// builder; the parser itself keeps no recursion, so neither does this.
struct counting_sax {
    nlohmann::detail::json_sax_dom_parser<json> tree;
    const std::string &text;
    std::vector<path_step> path;
    size_t objects = 0;  // begun so far
    std::string error;

    counting_sax(json &root, const std::string &input) : tree(root), text(input) {}

    void element()
    {
        if (!path.empty() && path.back().in_array)
            ++path.back().begun;
    }
    bool null() { return element(), tree.null(); }
    bool boolean(bool v) { return element(), tree.boolean(v); }
    bool number_integer(json::number_integer_t v) { return element(), tree.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return element(), tree.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t &s) { return element(), tree.number_float(v, s); }
    bool string(json::string_t &v) { return element(), tree.string(v); }
    bool binary(json::binary_t &v) { return element(), tree.binary(v); }
    bool start_object(std::size_t n) { return open(false) && counted_object() && tree.start_object(n); }
    bool key(json::string_t &k)
    {
        path.back().key = k;
        return tree.key(k);
    }
    bool end_object() { return path.pop_back(), tree.end_object(); }
    bool start_array(std::size_t n) { return open(true) && tree.start_array(n); }
    bool end_array() { return path.pop_back(), tree.end_array(); }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e);

    bool open(bool array);
    bool counted_object();
    std::string field(bool value_begun) const;
    std::string line_and_column(size_t position) const;
};

bool counting_sax::open(bool array)
{
    element();
    if (path.size() >= MAX_JSON_DEPTH) {
        error = field(true) + ": arrays and objects nested more than " + std::to_string(MAX_JSON_DEPTH) + " deep";
        return false;
    }
    path.push_back(path_step{array, 0, ""});
    return true;
}

bool counting_sax::counted_object()
{
    if (++objects <= MAX_JSON_OBJECTS)
        return true;
    error = field(true) + ": more than " + std::to_string(MAX_JSON_OBJECTS) + " objects ({...}) in all";
    return false;
}

// The current value's field as the other messages name it: "width" for a
// key at the top, layers[0].data[5] below it.
std::string counting_sax::field(bool value_begun) const
{
    if (path.empty())
        return "the top level";
    std::string name;
    for (size_t i = 0; i < path.size() && i < SHOWN_PATH_STEPS; ++i) {
        const path_step &step = path[i];
        if (step.in_array)
            name += "[" + std::to_string(value_begun || i + 1 < path.size() ? step.begun - 1 : step.begun) + "]";
        else
            name += (i ? "." : "") + shown(step.key);
    }
    if (path.size() > SHOWN_PATH_STEPS)
        return name + "... (" + std::to_string(path.size()) + " levels down)";
    return path.size() == 1 && !path[0].in_array ? "\"" + name + "\"" : name;
}

std::string counting_sax::line_and_column(size_t position) const
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i, ++column)
        if (text[i] == '\n')
            ++line, column = 0;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Syntax errors carry their own line and column; a number too large to
// hold is named by its field.
bool counting_sax::parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e)
{
    const std::string what = e.what();
    const std::string reason = shown(what.substr(what.find(']') + 2), 4 * SHOWN_INPUT_BYTES);
    if (dynamic_cast<const json::parse_error *>(&e))
        error = "not valid JSON: " + reason;
    else
        error = field(false) + ": " + reason + " at " + line_and_column(position);
    return false;
}

}  // namespace

bool parse_json(const std::string &text, json &value, std::string &error)
{
    counting_sax sax(value, text);
    if (json::sax_parse(text, &sax))
        return true;
    error = sax.error.empty() ? "not valid JSON" : sax.error;
    value = json();
    return false;
}

std::string describe(const json &value)
{
    if (value.is_array())
        return "an array of " + std::to_string(value.size()) + " values";
    if (value.is_object())
        return "an object of " + std::to_string(value.size()) + " fields";
    if (value.is_string())
        return "\"" + shown(value.get<std::string>()) + "\"";
    return shown(value.dump());
}
