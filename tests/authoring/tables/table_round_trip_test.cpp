/*
 * Builds every table from the committed catalogue and compares each one, byte for byte, with the
 * committed file. Each built table is then read into its game type and written out again, which
 * must give the same bytes. A field that the reader drops, renames or formats differently
 * therefore shows up as a difference. Reading must also log no warnings or errors.
 */
#include "engine/core/file_io.h"
#include "engine/core/log.h"

#include "authoring/tables/table_builder.h"
#include "game/config/content_tables.h"
#include "game/config/data_song.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "temp_content.h"

namespace {

// Reads a table as the game does and writes it back as the builder does.
template <class Table> std::string ReadAndWrite(const nlohmann::json& file, const std::string& source) {
    // The indent of 2 and the final newline have to match the builder's output, as the result is
    // compared with the file's bytes.
    return Table::FromJson(file, source)->ToJson().dump(2) + "\n";
}

TEST(ContentTables, EveryTableSurvivesBuildReadWrite) {
    struct Case {
        const char* path;
        std::function<std::string(const nlohmann::json&, const std::string&)> readAndWrite;
    };
    // Each table type has its own class, and the template gives them one signature so that a
    // single loop can run them all. A new table is covered only once it is listed here.
    const Case cases[] = {
        {"Tables/DataSong", ReadAndWrite<Corvantis::Data::DataSong>},
        {"Tables/SkinResourceData", ReadAndWrite<SkinResourceData>},
        {"Tables/StepResourceData", ReadAndWrite<StepResourceData>},
        {"Tables/TubeResourceData", ReadAndWrite<TubeResourceData>},
        {"Tables/LanguageResourceData", ReadAndWrite<LanguageResourceData>},
        {"Tables/MusicCategoryResourceData", ReadAndWrite<MusicCategoryResourceData>},
        {"Tables/BackgroundResourceData", ReadAndWrite<BackgroundResourceData>},
        {"Tables/SplineSkinData", ReadAndWrite<SplineSkinData>},
        {"Tables/StepTypeResourceData", ReadAndWrite<StepTypeResourceData>},
        {"Tables/StepColorResourceData", ReadAndWrite<StepColorResourceData>},
        {"Tables/RewardProgressData", ReadAndWrite<RewardProgressData>},
    };

    TempContent content;
    const std::string committedDir = RINGSTEP_CONTENT_DIR;
    // The temporary folder has no catalogue of its own, and without the committed one the builder
    // would have other songs to write.
    auto catalogue = engine::ReadFileBytes(committedDir + "/songs/catalogue.json");
    ASSERT_TRUE(catalogue);
    content.Write("songs/catalogue.json", *catalogue);
    ASSERT_TRUE(authoring::BuildTables(content.dir(), nullptr));
    // Set up after the build, as the checks at the end are about reading the tables.
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string file = fmt::format("/{}.json", c.path);
        auto built = engine::ReadFileBytes(content.resources() + file, nullptr);
        auto committed = engine::ReadFileBytes(committedDir + "/Resources" + file, nullptr);
        ASSERT_TRUE(built && committed);
        // The committed content is what the builder makes today.
        EXPECT_TRUE(*built == *committed) << "run `make content` and commit the result";
        const nlohmann::json parsed = nlohmann::json::parse(*built);
        EXPECT_FALSE(parsed.empty());
        const std::string rewritten = c.readAndWrite(parsed, c.path);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole tables; the first
        // 2000 characters are shown instead.
        EXPECT_TRUE(rewritten == *built) << rewritten.substr(0, 2000);
    }
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

} // namespace
