// The attributes of Tiled's XML elements as the readers take them: each
// checked for its range, and a bad one named with its element.
#pragma once
#include <tinyxml2.h>

#include <string>

// "<layer name="Ground">", as the messages name an element.
std::string element_name(const tinyxml2::XMLElement *e);
std::string text_of(const char *text);

// A whole-number attribute from lo to hi; fallback when it is absent and not required.
bool whole_attribute(const tinyxml2::XMLElement *e, const char *name, long long lo, long long hi, bool required,
                     long long fallback, long long &value, std::string &error);
// A finite number attribute (Tiled writes places and sizes with decimals); fallback when absent.
bool number_attribute(const tinyxml2::XMLElement *e, const char *name, double fallback, double &value,
                      std::string &error);
// visible="0" or "1"; an element without it is visible.
bool visible_attribute(const tinyxml2::XMLElement *e, bool &visible, std::string &error);
