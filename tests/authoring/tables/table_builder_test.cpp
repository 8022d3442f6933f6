/*
 * Builds the song table from small catalogues written by the tests and reads the resulting JSON
 * back. Each test gets a fresh TempContent, which starts without a catalogue, and collects the
 * builder's messages in a list. One test covers how good, repeated, incomplete and missing songs
 * end up in the table; the other checks that an unreadable catalogue stops the build before the
 * song table is changed.
 */
#include "authoring/tables/song_catalogue.h"
#include "authoring/tables/table_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_content.h"

namespace {

using Json = nlohmann::json;

Json ReadJson(const std::string& file) {
    std::ifstream in(file);
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of
    // ending the test with a throw.
    return Json::parse(in, nullptr, false);
}

TEST(SongTable, TakesTitlesFromTheCatalogueAndFillsGaps) {
    TempContent content;
    // Ids 0 and 2 are usable. The rest must not reach the table: a repeat of 2, an id above 32, no
    // id at all, and 2^32 + 1, which would pass for song 1 if cut to 32 bits.
    content.Write("songs/catalogue.json", R"({"songs": [
        {"id": 0, "title": "Ode to Joy", "realTitle": "Symphony No. 9: Ode to Joy",
         "composer": "L. v. Beethoven", "difficulty": "easy", "lengthSec": 71.5},
        {"id": 2, "title": "Greensleeves", "composer": "Traditional", "difficulty": "Swift"},
        {"id": 2, "title": "Second Greensleeves", "composer": "Nobody", "difficulty": "Hard"},
        {"id": 40, "title": "Out of range"},
        {"title": "No id"},
        {"id": 4294967297, "title": "Wraps to one"}
    ]})");
    std::vector<std::string> lines;
    ASSERT_TRUE(authoring::BuildTables(content.dir(), [&](std::string_view l) { lines.emplace_back(l); }));

    Json rows = ReadJson(content.resources() + "/Tables/DataSong.json")["listInfoSong"];
    ASSERT_EQ(rows.size(), 33u);
    struct Case {
        int id;
        const char* name;
        const char* realName;
        const char* vocalist;
        const char* difficulty;
    };
    // Song 0 has every field, and its "easy" is matched without regard to case. Song 2 has no
    // realTitle, so its title serves for both. Song 1 is in no usable row and gets a placeholder,
    // numbered from 1: id 1 becomes "Song 2".
    for (const Case& c : {Case{0, "Ode to Joy", "Symphony No. 9: Ode to Joy", "L. v. Beethoven", "Easy"},
                          Case{2, "Greensleeves", "Greensleeves", "Traditional", "Medium"},
                          Case{1, "Song 2", "Song 2", "Traditional", nullptr}}) {
        SCOPED_TRACE(c.id);
        // Rows are stored in id order, so the id is also the index.
        const Json& row = rows[c.id];
        EXPECT_EQ(row["id"], c.id);
        EXPECT_EQ(row["nameSong"], c.name);
        EXPECT_EQ(row["nameSongReal"], c.realName);
        EXPECT_EQ(row["nameVocalist"], c.vocalist);
        EXPECT_EQ(row["nameVocalistReal"], c.vocalist);
        if (c.difficulty) {
            EXPECT_EQ(row["enumDifficulty"], c.difficulty);
        }
        EXPECT_EQ(row["enumSongName"], "Level" + std::to_string(c.id));
        EXPECT_EQ(row["songCircleIconReal"], "Sprites/Songs/song" + std::to_string(c.id) + "_circle_real");
    }

    auto said = [&lines](const std::string& text) {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(said("song 2 has unknown difficulty 'Swift'; Medium used"));
    EXPECT_TRUE(said("catalogue repeats id 2; the first row is kept"));
    // Messages count catalogue rows from 0, so row 3 is the one with id 40.
    EXPECT_TRUE(said("catalogue row 3 has no id in 0..32; skipped"));
    EXPECT_TRUE(said("catalogue row 4 has no id in 0..32; skipped"));
    EXPECT_TRUE(said("catalogue row 5 has no id in 0..32; skipped"));
    EXPECT_TRUE(said("catalogue has no song 1; placeholder used"));
}

TEST(SongTable, BrokenCatalogueLeavesTheSongTableAlone) {
    TempContent content;
    const std::string table = content.resources() + "/Tables/DataSong.json";
    const Json before = ReadJson(table);
    content.Write("songs/catalogue.json", R"({"songs": [ {"id": 0, )");
    std::vector<std::string> lines;
    EXPECT_FALSE(authoring::BuildTables(content.dir(), [&](std::string_view l) { lines.emplace_back(l); }));
    // The parsed values are compared, so this proves the content is unchanged, not that the file
    // was never rewritten.
    EXPECT_EQ(ReadJson(table), before);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("is not valid JSON"), std::string::npos) << lines.front();
}

} // namespace
