// Tables of test cases as parameterised tests, one named case a row, so a
// failing row is reported by its name and never hides the rows after it.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A row's `name` in the characters a test name may hold: "cut at (95, 98)" -> cut_at_95_98.
inline std::string test_name_of(const std::string &name)
{
    std::string out;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

// Names each instantiated row after its `name` field.
struct row_name {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row> &info) const
    {
        return test_name_of(info.param.name);
    }
};

// Streams a row into a failure message by its name rather than its bytes.
#define NAMED_ROW_PRINTER(Row) \
    inline void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }
