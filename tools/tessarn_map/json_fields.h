// The fields of a Tiled JSON map as the readers take them: each checked
// for its type and range, and a bad one named by its path
// (layers[2].objects[0].x).
#pragma once
#include <nlohmann/json.hpp>

#include <string>

// owner.key, or "key" at the top.
std::string field_name(const std::string &owner, const char *key);
// False with "FIELD has the wrong type: VALUE, not WANTED" in error.
bool wrong_type(std::string &error, const std::string &field, const nlohmann::json &value, const char *wanted);

// object[key] as text, or fallback when there is no such key.
bool text_field(const nlohmann::json &object, const std::string &owner, const char *key, const char *fallback,
                std::string &value, std::string &error);
// object[key] as true or false, or fallback when there is no such key.
bool bool_field(const nlohmann::json &object, const std::string &owner, const char *key, bool fallback, bool &value,
                std::string &error);
// object[key] as a finite number, or fallback when there is no such key.
bool number_field(const nlohmann::json &object, const std::string &owner, const char *key, double fallback,
                  double &value, std::string &error);
// object[key] as a whole number from lo to hi; false when it is absent or out of range.
bool whole_field(const nlohmann::json &object, const char *key, long long lo, long long hi, long long &value);
