// What the commands that make, resize or place a level read from their
// command lines: a size "WxH", a corner "X,Y", and the rule a size keeps.
#pragma once
#include <string>

// "WxH" as two whole numbers; the range is checked by level_size_allowed.
bool parse_size(const std::string &text, int &width, int &height);
// "X,Y", each from lo to hi; a '-' before either is taken when lo allows it.
bool parse_corner(const std::string &text, int lo, int hi, int &x, int &y);
// "40 x 30 cells"
std::string cells_text(long long width, long long height);
// "1 tile layer", "3 tile layers": n and the word for one or for many.
std::string counted(long long n, const char *one, const char *many);
// The size a level may have, as a message ends when a size is refused.
std::string level_size_rule();
// Why a level of width x height in `layers` tile layers is refused, or ""
// when level_size_allowed takes it.
std::string level_size_refusal(long long width, long long height, long long layers);
