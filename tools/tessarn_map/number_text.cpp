#include "tools/tessarn_map/number_text.h"

#include <charconv>

constexpr int NUMBER_CHARS_MAX = 32;  // the longest a double's shortest text runs, sign and exponent included

std::string number_text(double value)
{
    char text[NUMBER_CHARS_MAX];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}
