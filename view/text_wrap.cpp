/*
 * Cuts greedily: each piece takes up to width characters, backing up to a space where it can; a
 * longer word is split.
 */
#include "view/text_wrap.h"

#include <algorithm>

std::vector<std::string> wrapped_text(const std::string &text, int width)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + size_t(width));
        if (end < text.size()) {
            // The search includes end itself, so "ab cd" at width 2 gives ab and cd.
            const size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at)
                end = space;
        }
        pieces.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    return pieces;
}
