// Numbers with decimals written as Tiled's files hold them: the shortest
// text that reads back as the very same number ("794.667", "16", "-0.5").
#pragma once
#include <string>

std::string number_text(double value);
