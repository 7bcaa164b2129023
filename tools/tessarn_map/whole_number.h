// Whole numbers written by people and by other programs: in options and
// in the attributes of Tiled's files.
#pragma once
#include <string>

// A whole number from lo to hi written in plain digits, and nothing else.
bool parse_number(const std::string &text, int lo, int hi, int &value);
// The same with an optional '-' before the digits, however many there are:
// a number too large for any type is out of range, never wrapped into it.
bool parse_whole(const std::string &text, long long lo, long long hi, long long &value);
