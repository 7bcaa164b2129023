// Text that came from outside (an input file, a file's name), made safe to
// print: control characters (and bytes that are no UTF-8) reach the
// terminal only as \xNN, and a long piece of input is cut short. Plain C++.
#pragma once
#include <cstddef>
#include <string>

constexpr size_t SHOWN_INPUT_BYTES = 40;  // most bytes of one piece of input a message quotes

// Every control character, DEL, C1 control and byte outside well-formed UTF-8 as \xNN.
std::string escaped(const std::string &text);
// A piece of input for a message: escaped, and cut to max_bytes with "..." after.
std::string shown(const std::string &input, size_t max_bytes = SHOWN_INPUT_BYTES);
