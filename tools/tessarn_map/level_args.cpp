/*
 * Reads sizes and corners from text and words sizes, counts and limits for messages. Both parsers
 * go through parse_pair into local variables, so the caller's values change only on success.
 * level_size_refusal answers with text, and an empty result means the size is allowed.
 */
#include "tools/tessarn_map/level_args.h"

#include "map/level.h"
#include "tools/tessarn_map/whole_number.h"

// Far above any side a level has, so a mistyped size is refused by the rule, not as no number.
constexpr long long SIZE_TEXT_MAX = 1ll << 30;

static bool parse_pair(const std::string &text, char between, long long lo, long long hi, long long &a,
                       long long &b)
{
    // Splits at the first separator, so "40x30" gives 40 and 30, and a further separator stays in
    // the second half. a may be set even when b fails.
    const size_t at = text.find(between);
    return at != std::string::npos && parse_whole(text.substr(0, at), lo, hi, a) &&
           parse_whole(text.substr(at + 1), lo, hi, b);
}

bool parse_size(const std::string &text, int &width, int &height)
{
    long long w = 0, h = 0;
    if (text.empty() || text[0] == '-' || !parse_pair(text, 'x', 0, SIZE_TEXT_MAX, w, h))
        return false;
    // The limit of 2 to the power 30 fits an int, so nothing is lost.
    width = int(w), height = int(h);
    return true;
}

bool parse_corner(const std::string &text, int lo, int hi, int &x, int &y)
{
    long long cx = 0, cy = 0;
    if (!parse_pair(text, ',', lo, hi, cx, cy))
        return false;
    x = int(cx), y = int(cy);
    return true;
}

std::string cells_text(long long width, long long height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " cells";
}

std::string counted(long long n, const char *one, const char *many)
{
    // Only 1 takes the singular; 0 gives "0 tile layers".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string level_size_rule()
{
    return "a level is 1 to " + std::to_string(LEVEL_SIDE_MAX) + " cells a side, in 1 to " +
           std::to_string(LEVEL_LAYERS_MAX) + " tile layers of at most " + std::to_string(LEVEL_CELLS_MAX) +
           " cells in all";
}

std::string level_size_refusal(long long width, long long height, long long layers)
{
    if (level_size_allowed(width, height, layers))
        return "";
    // A single layer goes unmentioned; three add " in 3 layers" after the size.
    const std::string in = layers == 1 ? "" : " in " + counted(layers, "layer", "layers");
    return cells_text(width, height) + in + " is no level's size: " + level_size_rule();
}
