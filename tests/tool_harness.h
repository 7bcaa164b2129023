// tessarn-map run as its own process in a fresh folder per test, and the
// files the tool tests lay down and read back.
#pragma once
#include <allegro.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/png_files.h"

namespace fs = std::filesystem;

constexpr int TOOL_TILE = 40;  // side of a tile image, as the tests know it

// A 5-6-5 value as 8-bit RGB, each channel stretched to 0..255.
rgb from_565(int v);

// Both PNGs read back, of one size, and equal in every pixel; else the
// first thing that differs.
::testing::AssertionResult same_pictures(const std::string &ours, const std::string &theirs);

std::string read_file(const fs::path &path);
std::string base64(const std::string &bytes);  // standard alphabet, padded, as Tiled writes layer data
void write_file(const fs::path &path, const std::string &bytes);

// A w x h 24-bit BMP of one colour, as the library's dat utility reads it.
std::string flat_bmp(rgb colour, int w = TOOL_TILE, int h = TOOL_TILE);

constexpr int RUN_HUNG = -2;  // run_result code of a run killed for hanging

struct run_result {
    int code;            // exit code, RUN_HUNG, or -1 if it did not run or end normally
    std::string output;  // stdout and stderr together
};

// Runs argv[0] with the rest as its arguments in dir (or here), the output
// kept in log, the environment with extra_env added (each NAME=VALUE in
// place of the inherited NAME). A run still going
// after 20 s is stuck, on a FIFO say, and is killed.
run_result run_program(const std::vector<std::string> &argv, const fs::path &log, const fs::path &dir = {},
                       const std::vector<std::string> &extra_env = {});

// The library without a display, packing 16-bit pixels red-high as the
// editor's screen does, so loaded datafiles read as the editor sees them.
void start_library();

// A fresh folder for each test, and tessarn-map run on files in it; open
// to the table rows that lay down a test's files.
class tool_folder_test : public ::testing::Test {
public:
    fs::path dir;

    void SetUp() override;
    void TearDown() override;
    run_result tool(const std::vector<std::string> &args, const fs::path &cwd = {});
    std::string path(const std::string &name) const { return (dir / name).string(); }
};
