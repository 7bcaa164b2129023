// Custom properties as Tiled writes them, kept in a level as name, type
// and value text: the text a .tmx holds in its value attribute, and the
// JSON value a .tmj holds, each made from the other.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "map/level.h"

constexpr char STRING_PROPERTY[] = "string";  // the type Tiled leaves unwritten in a .tmx
constexpr char CLASS_PROPERTY[] = "class";    // a property of members, kept as the JSON object of them

// The JSON value a .tmj holds for a property: a number for an int, float
// or object reference, true or false for a bool, an object for a class,
// text for any other type and for text that is no value of its type.
nlohmann::json property_json(const object_property &p);
// A JSON value as a property's text: text as it is, a number as written,
// true or false, an object or array as JSON.
std::string property_text(const nlohmann::json &value);
// A class member as a property, its type by the kind of its value.
object_property property_of_json(const std::string &name, const nlohmann::json &value);
// A class property's members from its text: an object, empty if the text is none.
nlohmann::json class_members(const std::string &text);
// Whether the text is a JSON object, as a class property's members are kept;
// a class property of any other text is written as that text.
bool is_class_text(const std::string &text);
