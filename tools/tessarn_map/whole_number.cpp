/*
 * Parses digits strictly, without spaces or a plus sign, and checks the range. parse_number
 * narrows parse_whole to int and refuses any minus, even "-0".
 */
#include "tools/tessarn_map/whole_number.h"

bool parse_number(const std::string &text, int lo, int hi, int &value)
{
    long long whole = 0;
    if (text.empty() || text[0] == '-' || !parse_whole(text, lo, hi, whole))
        return false;
    value = int(whole);
    return true;
}

bool parse_whole(const std::string &text, long long lo, long long hi, long long &value)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Counted towards the far end of the range only, so it stops before it could overflow.
    const long long far = negative ? -lo : hi;
    if (far < 0)
        return false;
    long long size = 0;
    for (char c : digits) {
        // With hi 255, after 25 a 5 passes, as (255 - 5) / 10 is 25, but a 6 stops, as (255 - 6) /
        // 10 is 24.
        if (size > (far - (c - '0')) / 10)
            return false;
        size = size * 10 + (c - '0');
    }
    value = negative ? -size : size;
    return value >= lo && value <= hi;
}
