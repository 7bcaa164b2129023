// The desktop icon as a PNG file, the form icon themes take.
#pragma once
#include <string>

// Draws the icon and writes it to path through the safe write; false with
// the reason in error.
bool write_icon_png(const std::string &path, std::string &error);
