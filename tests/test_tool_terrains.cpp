// tessarn-map on a tileset's terrains: a corner set of 16 tiles, made here
// as a .tsx and its picture, imported, told by tiles info, exported and
// read back by Tiled itself with the same corners; and what import leaves
// out and says so.
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/corner_sheet.h"
#include "tests/named_rows.h"
#include "tests/tool_harness.h"

namespace {

// Handed to each run of Tiled, so that Qt uses its offscreen platform and the tests need no
// display.
const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};

// A Wang id as Tiled's JSON holds it, from the corners alone.
std::vector<int> corners_in_json_order(int tile)
{
    using namespace corner_sheet;
    // A Wang id has eight places, clockwise from the top edge: top, top right, right, bottom
    // right, bottom, bottom left, left, top left. The edges stay 0 because a corner set colours
    // corners alone. A tile whose only set bit is TR gives {0, STONE, 0, GRASS, 0, GRASS, 0,
    // GRASS}.
    const int c = corners_of(tile);
    auto t = [&](int bit) { return c & bit ? STONE : GRASS; };
    return {0, t(TR), 0, t(BR), 0, t(BL), 0, t(TL)};
}

class Terrains : public tool_folder_test {
protected:
    // The base set-up runs before anything is written to dir. A fatal failure here keeps the test
    // body from running, so no test starts without its sheet.
    void SetUp() override
    {
        tool_folder_test::SetUp();
        ASSERT_TRUE(corner_sheet::write_files(dir.string()));
    }
    // Takes args by value, since the subcommand is put in front of them. The tool runs in dir, so
    // tests can use bare file names.
    run_result tiles(std::vector<std::string> args)
    {
        args.insert(args.begin(), "tiles");
        return tool(args, dir);
    }
};

TEST_F(Terrains, InfoTellsTheSetAsTheTsxDefinesIt)
{
    const run_result imported = tiles({"import", "corners.tsx", "t.dat"});
    ASSERT_EQ(imported.code, 0) << imported.output;
    EXPECT_NE(imported.output.find("kept 1 terrain set of 2 terrains\nkept the probabilities of 1 tile\n"),
              std::string::npos)
        << imported.output;
    const run_result info = tiles({"info", "t.dat"});
    ASSERT_EQ(info.code, 0) << info.output;
    // Corner bits 0 mean grass at all four corners, so this is the tile that should stand for the
    // grass terrain.
    const std::string grass_tile = std::to_string(corner_sheet::tile_with(0));
    // Each fragment is looked for on its own, so the order of the fragments is not checked. The
    // first two are spelled as std::string because the braced list needs one element type.
    for (const std::string &line :
         {std::string("probabilities: every tile 1 but these\n  tile 5: 0.5\n"), std::string("terrain sets: 1 ("),
          "  \"ground\": a corner set of 2 terrains and 16 tiles, shown by no tile\n"
          "    terrain 1 \"grass\": #21a242, shown by tile " + grass_tile + ", probability 1\n"
          "    terrain 2 \"stone\": #848284, shown by no tile, probability 1\n",
          "    tile 3: wangid " + corner_sheet::wang_id(3) + "\n"})
        EXPECT_NE(info.output.find(line), std::string::npos) << line << "\nin\n" << info.output;
}

TEST_F(Terrains, TiledReadsTheExportedSetBackWithTheSameCorners)
{
    if (access(TILED_BINARY, X_OK) != 0)
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled); " << TILED_BINARY << " not found";
    ASSERT_EQ(tiles({"import", "corners.tsx", "t.dat"}).code, 0);
    const run_result exported = tiles({"export", "t.dat", "out.tsx"});
    ASSERT_EQ(exported.code, 0) << exported.output;
    const run_result tiled = run_program({TILED_BINARY, "--export-tileset", "json", "out.tsx", "out.tsj"},
                                         dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    const nlohmann::json set = nlohmann::json::parse(read_file(dir / "out.tsj"));
    // This and the other size checks are fatal because the lines after them index into the arrays.
    ASSERT_EQ(set["wangsets"].size(), 1u) << set.dump(1);
    const nlohmann::json &ground = set["wangsets"][0];
    EXPECT_EQ(ground["name"], "ground");
    EXPECT_EQ(ground["type"], "corner");
    ASSERT_EQ(ground["colors"].size(), 2u);
    EXPECT_EQ(ground["colors"][0]["name"], "grass");
    EXPECT_EQ(ground["colors"][0]["tile"], corner_sheet::tile_with(0));
    EXPECT_EQ(ground["colors"][1]["name"], "stone");
    EXPECT_EQ(ground["colors"][1]["color"], "#848284");
    ASSERT_EQ(ground["wangtiles"].size(), size_t(corner_sheet::TILES));
    // The expected corners come from each entry's own tileid, so the order of the entries does not
    // matter.
    for (const nlohmann::json &t : ground["wangtiles"])
        EXPECT_EQ(t["wangid"].get<std::vector<int>>(), corners_in_json_order(t["tileid"].get<int>()))
            << "tile " << t["tileid"];
    // Only tile 5 has an entry of its own, for its probability of 0.5.
    ASSERT_EQ(set["tiles"].size(), 1u) << set.dump(1);
    EXPECT_EQ(set["tiles"][0]["id"], 5);
    EXPECT_EQ(set["tiles"][0]["probability"], 0.5);

    // And what Tiled's own .tsx holds imports as the first did.
    ASSERT_EQ(run_program({TILED_BINARY, "--export-tileset", "tsx", "out.tsj", "tiled.tsx"}, dir / "tiled.log", dir,
                          HEADLESS_QT).code, 0);
    // The set has now gone from t.dat through out.tsx, out.tsj and tiled.tsx to again.dat.
    ASSERT_EQ(tiles({"import", "tiled.tsx", "again.dat"}).code, 0);
    const std::string first = tiles({"info", "t.dat"}).output, again = tiles({"info", "again.dat"}).output;
    // The comparison starts at the probabilities because the text before them may differ with the
    // file names. Were that heading missing, substr would throw and the test would fail.
    EXPECT_EQ(first.substr(first.find("probabilities:")), again.substr(again.find("probabilities:")));
}

// What import leaves out of a .tsx it otherwise takes, and says so.
struct left_out_case {
    const char *name;
    std::string inside;  // in the <tileset> after its <image>
    const char *says;
    const char *info;    // what tiles info then tells of the terrains
};
NAMED_ROW_PRINTER(left_out_case)

class TerrainsLeftOut : public Terrains, public ::testing::WithParamInterface<left_out_case> {};

TEST_P(TerrainsLeftOut, AreToldAndTheTilesImportedStill)
{
    // Uses the picture SetUp wrote, cut into cells of 40 without margin or spacing.
    write_file(dir / "old.tsx", "<tileset name=\"old\" tilewidth=\"40\" tileheight=\"40\">"
                                "<image source=\"corners.png\"/>" + GetParam().inside + "</tileset>");
    // Import must still exit with 0: a part left out is reported, not treated as an error.
    const run_result imported = tiles({"import", "old.tsx", "t.dat"});
    ASSERT_EQ(imported.code, 0) << imported.output;
    EXPECT_NE(imported.output.find(GetParam().says), std::string::npos) << imported.output;
    EXPECT_NE(tiles({"info", "t.dat"}).output.find(GetParam().info), std::string::npos);
}

// The first two rows expect a message and no terrain set in the datafile. The last has nothing to
// report, so it looks for the plain tile count; a probability of 1 equals what info gives every
// tile, so no exception is listed.
INSTANTIATE_TEST_SUITE_P(
    rows, TerrainsLeftOut,
    ::testing::Values(
        left_out_case{"terrains of Tiled before 1.5",
                      "<terraintypes><terrain name=\"grass\" tile=\"0\"/></terraintypes>"
                      "<tile id=\"0\" terrain=\"0,0,0,0\"/>",
                      "left out the terrains of <terraintypes>: in the form of Tiled before 1.5", "terrain sets: 0\n"},
        left_out_case{"a Wang set of Tiled before 1.5",
                      "<wangsets><wangset name=\"w\" tile=\"-1\"><wangcornercolor name=\"a\" color=\"#ff0000\" "
                      "tile=\"-1\" probability=\"1\"/><wangtile tileid=\"0\" wangid=\"0x10101010\"/></wangset>"
                      "</wangsets>",
                      "left out terrain set \"w\": in the form of Tiled before 1.5", "terrain sets: 0\n"},
        left_out_case{"a probability of 1 is no probability to keep", "<tile id=\"2\" probability=\"1\"/>",
                      "16 tiles from old.tsx", "probabilities: every tile 1\n"}),
    row_name());

}  // namespace
