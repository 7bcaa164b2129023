// The yardstick of our benchmarks: a plain copy of one 640 x 480 16-bit
// frame into another, measured in the same run as what it is set against.
#pragma once
#include <string>

// Prints one result line: a benchmark's time and that of one frame copy, both per iteration.
using result_line = void (*)(const std::string &name, double ns, double frame_copy_ns);

// Runs the benchmarks the command line picks, the frame copy among them,
// printing as usual; then prints heading and one result line each.
int run_against_frame_copy(int argc, char **argv, const char *heading, result_line line);
