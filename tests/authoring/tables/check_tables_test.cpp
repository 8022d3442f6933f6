/*
 * Runs the content checker on the committed content and on copies that are each broken in one way.
 * Every case makes a fresh TempContent, damages it through an overlay, edit, removal or write, and
 * looks for a fragment of the expected message among the report lines that an undamaged copy does
 * not give. The report is therefore compared as a set of lines, without order or repeats. The
 * committed content itself must pass, and a folder that does not exist must give a report and a
 * failure.
 */
#include "authoring/tables/check_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "temp_content.h"

namespace {

using Json = nlohmann::json;

// Runs the checker once and splits its report into lines. The verdict is handed out only when the
// caller passes a pointer for it.
std::set<std::string> ReportLines(const std::string& contentDir, bool* ok = nullptr) {
    std::ostringstream report;
    bool passed = CheckTables(contentDir, report);
    if (ok)
        *ok = passed;
    std::set<std::string> lines;
    std::istringstream in(report.str());
    for (std::string line; std::getline(in, line);) {
        // The summary line carries a total that changes with each added fault, so keeping it would
        // make it look like a new problem in every case.
        if (line.find("problem(s) found") == std::string::npos)
            lines.insert(line);
    }
    return lines;
}

// Lines the broken copy reports that the untouched copy does not, so each case
// sees only the fault it made.
std::vector<std::string> NewProblems(const TempContent& broken, const std::set<std::string>& baseline) {
    std::vector<std::string> fresh;
    for (const auto& line : ReportLines(broken.dir())) {
        if (!baseline.count(line))
            fresh.push_back(line);
    }
    return fresh;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

TEST(CheckTables, CommittedContentPasses) {
    std::ostringstream report;
    EXPECT_TRUE(CheckTables(RINGSTEP_CONTENT_DIR, report)) << report.str();
}

TEST(CheckTables, ReportsEachKindOfBrokenTable) {
    struct Case {
        const char* name;
        std::function<void(TempContent&)> breakIt;
        const char* expected;
    };
    // Each case has a name, the damage to do and a fragment of the message it must cause. Row
    // indexes in the edits count from 0 and depend on the committed tables: erasing index 32
    // leaves 32 of the 33 songs, and erasing index 33 of the skin costs leaves 33 of 34. Adding or
    // moving committed rows can mean changing these numbers.
    const Case cases[] = {
        {"sprite file missing", [](TempContent& t) { t.Overlay("missing_sprite"); },
         "Tables/StepTypeResourceData row 1: sprite 'Sprites/StepTypes/no_such_sprite' does not exist"},
        {"material file missing", [](TempContent& t) { t.Overlay("missing_material"); },
         "material 'Materials/Backgrounds/NoSuchMaterial' does not exist"},
        {"duplicate id", [](TempContent& t) { t.Overlay("duplicate_id"); },
         "Tables/StepColorResourceData: id 1 appears more than once (row 2)"},
        {"required id missing", [](TempContent& t) { t.Overlay("missing_required_id"); },
         "Tables/TubeResourceData: required ids missing: 6"},
        {"path leaves the resource folder", [](TempContent& t) { t.Overlay("path_outside"); },
         "leaves the resource folder"},
        {"whole table missing", [](TempContent& t) { t.Remove("Tables/SplineSkinData"); },
         "Tables/SplineSkinData: missing or unreadable"},
        {"table not JSON",
         [](TempContent& t) { t.Write("Resources/PoolingTable.json", "{ \"Serializers\": [ "); },
         "PoolingTable: is not a JSON object"},
        {"screen id missing",
         [](TempContent& t) {
             // Index 6 must be the WinPopup row, as the expected message names that key.
             // Reordering the committed table changes which key goes missing.
             t.Edit("CanvasPrefTable", [](Json& j) { j["Serializers"].erase(j["Serializers"].begin() + 6); });
         },
         "CanvasPrefTable: required keys missing: WinPopup"},
        {"pool key misspelt",
         [](TempContent& t) {
             t.Edit("PoolingTable", [](Json& j) { j["Serializers"][5]["key"] = "Textstatus"; });
         },
         "PoolingTable: row 5: 'Textstatus' is not a known name"},
        {"layer misspelt",
         [](TempContent& t) {
             t.Edit("CanvasPrefTable",
                    [](Json& j) { j["Serializers"][0]["settingUI"]["UIType"] = "Popups"; });
         },
         "\"UIType\" 'Popups' is not a known name"},
        {"song table one short",
         [](TempContent& t) { t.Edit("Tables/DataSong", [](Json& j) { j["listInfoSong"].erase(32); }); },
         "Tables/DataSong: has 32 rows; the song list needs 33"},
        {"song beyond the first 33 rows",
         [](TempContent& t) {
             t.Edit("Tables/DataSong", [](Json& j) {
                 auto& rows = j["listInfoSong"];
                 // Both rows are copied before the erase, which shifts every later row down by
                 // one.
                 Json late = rows[5];
                 Json extra = rows[0];
                 // A new id, so that the row copied from song 0 does not also count as a
                 // duplicate.
                 extra["id"] = 40;
                 rows.erase(5);
                 rows.push_back(extra);
                 // Taking out one row leaves 32, the extra row becomes the 33rd and song 5 the
                 // 34th. The table is long enough and does hold song 5, but past the rows that
                 // count, so its id must be reported as missing.
                 rows.push_back(late);
             });
         },
         "Tables/DataSong: required ids missing: 5"},
        {"reward names a missing skin",
         [](TempContent& t) {
             t.Edit("Tables/RewardProgressData", [](Json& j) { j["listReward"][0]["idInReward"] = 99; });
         },
         "rewards ball skin 99, which the skin table lacks"},
        {"remote default member missing",
         [](TempContent& t) {
             t.Edit("RemoteDefaults", [](Json& j) { j["GameRemote"].erase("UseRevive"); });
         },
         "RemoteDefaults GameRemote: member \"UseRevive\" is missing"},
        {"remote price list too short",
         [](TempContent& t) { t.Edit("RemoteDefaults", [](Json& j) { j["SkinConfig"]["Cost"].erase(33); }); },
         "RemoteDefaults SkinConfig: \"Cost\" has 33 entries; offered ids need 34"},
        {"remote negative price",
         [](TempContent& t) { t.Edit("RemoteDefaults", [](Json& j) { j["TubeConfig"]["Cost"][2] = -3; }); },
         "RemoteDefaults TubeConfig: \"Cost\" holds a negative value"},
        {"remote id beyond int range",
         [](TempContent& t) {
             // One more than the largest 32-bit int. It is still a whole number in JSON, so a
             // check of the JSON type alone would accept it.
             t.Edit("RemoteDefaults", [](Json& j) { j["SkinConfig"]["ListTotalSkin"][0] = 2147483648LL; });
         },
         "RemoteDefaults SkinConfig: member \"ListTotalSkin\" is not an array of integers"},
        {"ad type misspelt",
         [](TempContent& t) {
             t.Edit("VarnelAdSettings_Android",
                    [](Json& j) { j["Settings"]["AdmobSettings"]["AdTypes"][0] = "Banner"; });
         },
         "VarnelAdSettings_Android AdmobSettings: \"AdTypes\" holds unknown name 'Banner'"},
        {"song table older than the catalogue",
         [](TempContent& t) {
             // A temporary folder starts with Resources/ only, so this creates the catalogue. The
             // tables are not rebuilt afterwards, which leaves song 3 with its old name.
             t.Write(
                 "songs/catalogue.json",
                 R"({"songs": [{"id": 3, "title": "Renamed Song", "composer": "Someone", "difficulty": "Hard"}]})");
         },
         "Tables/DataSong song 3: \"nameSong\" differs from the catalogue ('Renamed Song'); rebuild the "
         "tables"},
        {"material shader unknown",
         [](TempContent& t) { t.Edit("Materials/Tubes/Line3", [](Json& j) { j["shader"] = "Glowy"; }); },
         "Materials/Tubes/Line3: \"shader\" must be one of"},
        {"material colour malformed",
         [](TempContent& t) {
             // A hex string is a valid way to write a colour elsewhere, but here the value has to
             // be an array of four numbers.
             t.Edit("Materials/Balls/Ball11", [](Json& j) { j["colors"]["_EmissionColor"] = "#00FFFF"; });
         },
         "Materials/Balls/Ball11: colour \"_EmissionColor\" is not four numbers"},
    };

    // An untouched copy is the baseline, rather than the committed folder, so anything reported
    // merely because a copy holds less than the full content folder is left out of the comparison.
    TempContent clean;
    const auto baseline = ReportLines(clean.dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one case's damage from reaching the next.
        TempContent broken;
        c.breakIt(broken);
        bool ok = true;
        // This run gives only the verdict; NewProblems runs the checker again for the lines.
        ReportLines(broken.dir(), &ok);
        EXPECT_FALSE(ok);
        auto fresh = NewProblems(broken, baseline);
        bool found = false;
        // One fault may cause several new lines, so a single match is enough and the others are
        // shown only on failure.
        for (const auto& line : fresh)
            found = found || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected a line with: " << c.expected << "\nnew lines:\n" << Joined(fresh);
    }
}

TEST(CheckTables, MissingResourceFolderFailsWithoutCrashing) {
    std::ostringstream report;
    EXPECT_FALSE(CheckTables("/nonexistent/ringstep-content", report));
    // The checker has to report the absent tables as problems instead of throwing when it finds no
    // folder.
    EXPECT_NE(report.str().find("AudioTable: missing or unreadable"), std::string::npos) << report.str();
}

} // namespace
