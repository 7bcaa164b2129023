// A fresh folder of its own for each test, made the current one, and the
// whole-file reads and writes the file tests compare with.
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using bytes = std::vector<uint8_t>;

class temp_folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tessarn_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        old_cwd = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(old_cwd), 0);
        std::free(old_cwd);
        std::system(("rm -rf " + folder).c_str());
    }
    std::string folder;
    char *old_cwd = nullptr;
};

inline bytes read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string &path, const bytes &data)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data.data()),
                                                 std::streamsize(data.size()));
}
