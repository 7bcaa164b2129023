// What the editor is asked to do by its command line:
//   tessarn [--help] [--version] [--scale N|auto] [FILE]
#pragma once
#include <string>

enum class run_request {
    edit,         // run the editor, on map_file if one is named
    help,         // print the usage and end with 0
    version,      // print the version and end with 0
    usage_error,  // print the problem and the usage and end with EXIT_USAGE
    bad_file,     // FILE is no regular file and not absent: print why and end with EXIT_USAGE
};

struct command_line {
    run_request request = run_request::edit;
    std::string map_file;  // FILE, empty when none is named
    int scale = 1;         // --scale: 1 to MAX_FRAME_SCALE, or SCALE_AUTO
    std::string problem;   // for usage_error: what was wrong, in a sentence
};

command_line parse_command_line(int argc, const char *const *argv);
const char *usage_text();  // several lines, ending with a new line
// Prints what the request asks for and gives the exit code, or returns
// -1 for a request to edit.
int answer_without_editing(const command_line &line);
