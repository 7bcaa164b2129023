// Text broken between words into lines of at most a given number of
// characters, for the screens over the editor. Plain C++.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> wrapped_text(const std::string &text, int width);
