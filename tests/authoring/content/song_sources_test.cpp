/*
 * Tests how songs are found and described from ABC text. ReadAbcHeader is given text directly,
 * while FindSongSources scans a temporary content folder whose songs directory is filled with one
 * gap, one duplicate and one file of another type. It returns the sources and reports what is
 * amiss through a separate list of problems.
 */
#include "authoring/content/song_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace authoring;

TEST(ReadAbcHeader, TakesDisplayAndRealTitleAndComposerBeforeTheKey) {
    struct Case {
        const char* name;
        const char* text;
        const char* title;
        const char* realTitle;
        const char* composer;
    };
    // The K: field ends the header, so titles after it are ignored. The space after "T:" is not
    // part of the title.
    const Case cases[] = {
        {"two titles", "X:1\nT: Joyful Ode\nT:Ode to Joy\nC:Ludwig van Beethoven\nK:C\nT:not a title\n",
         "Joyful Ode", "Ode to Joy", "Ludwig van Beethoven"},
        {"one title serves both", "X:1\nT:Greensleeves\nC:Traditional\nK:Am\n", "Greensleeves",
         "Greensleeves", "Traditional"},
        {"a body line is not the header", "X:1\nK:C\nT:Late\nC:Nobody\n", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SongSource source = ReadAbcHeader(c.text);
        EXPECT_EQ(source.title, c.title);
        EXPECT_EQ(source.realTitle, c.realTitle);
        EXPECT_EQ(source.composer, c.composer);
    }
}

TEST(FindSongSources, ListsSongsInIndexOrderAndNamesEveryGap) {
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("ringstep-" + std::to_string(::getpid()) + "-sources-test");
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "songs");
    const auto write = [&](const std::string& name) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the folder is scanned.
        std::ofstream(content / "songs" / name) << "X:1\nT:" << name << "\nK:C\n";
    };
    for (int index = 0; index < kSongCount; ++index) {
        if (index != 4) {
            write((index < 10 ? "0" : "") + std::to_string(index) + "-song.abc");
        }
    }
    write("07-second-take.abc");
    write("bgui.abc");
    write("notes.txt");

    std::vector<std::string> problems;
    const std::vector<SongSource> sources = FindSongSources(content.string(), &problems);
    // Removed before the assertions, since a failed ASSERT leaves the test at once and would leave
    // the folder behind.
    std::filesystem::remove_all(content);

    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("no source for song 4"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("song 7 has 2 sources"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("button-click.abc"), std::string::npos) << problems[2];
    ASSERT_EQ(sources.size(), 32u); // 31 songs and the menu music
    EXPECT_EQ(sources[0].clipKey, "Level0");
    // Song 4 has no file, so from here on a source's position in the list is no longer its song
    // index.
    EXPECT_EQ(sources[4].clipKey, "Level5");
    EXPECT_EQ(sources[4].index, 5);
    EXPECT_EQ(sources.back().clipKey, "BGUI");
    // The menu music comes after the songs and has no place among them, which the index -1 marks.
    EXPECT_EQ(sources.back().index, -1);
}
