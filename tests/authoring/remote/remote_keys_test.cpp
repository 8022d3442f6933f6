/*
 * Tests the path from a JSON table of remote rows to generated C++ source. Rows are loaded and
 * checked, turned into blocks of text that each belong to a start marker, and written between
 * marker pairs in existing files. One test runs the whole path on copies of the committed sources
 * and expects identical bytes; the others take the loader, the block text and the file rewriting
 * on their own. Tests that touch files work in a scratch folder, and failures are read from the
 * stream passed to each call.
 */
#include "authoring/remote/remote_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next call reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder, removed afterwards.
struct Scratch {
    // The process id keeps test programs running side by side apart. Within one process every
    // Scratch has the same path, so only one may be alive at a time: a second would wipe the
    // first. Clearing first removes what an earlier process with the same id left behind.
    Scratch() : dir(fs::temp_directory_path() / ("remote-keys-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    fs::path dir;
};

// The content folder's path must not end in a slash, or parent_path() would strip only the slash
// and this would point inside the content folder.
const fs::path kSources = fs::path(RINGSTEP_CONTENT_DIR).parent_path() / "src";

TEST(RemoteKeys, TheShippedTableRegeneratesTheCommittedSourcesUnchanged) {
    std::ostringstream err;
    const auto rows = LoadRemoteRows(kSources / "authoring/remote/remote_rows.json", err);
    ASSERT_TRUE(rows) << err.str();
    EXPECT_EQ(rows->size(), 12u);
    Scratch scratch;
    for (const char* name : {"remote_records.h", "firebase_remote.h", "firebase_remote.cpp"}) {
        // The generator replaces text inside existing files, so it needs these copies to start
        // from, and the source tree stays untouched whatever it writes.
        fs::copy_file(kSources / "game/remote" / name, scratch.dir / name);
    }
    std::ostringstream out;
    ASSERT_TRUE(RegenerateRemoteSources(*rows, scratch.dir, out)) << out.str();
    for (const char* name : {"remote_records.h", "firebase_remote.h", "firebase_remote.cpp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(scratch.dir / name), Read(kSources / "game/remote" / name));
    }
    EXPECT_EQ(out.str().find("Exception"), std::string::npos);
}

TEST(RemoteKeys, AParameterTypeThatNamesNoTypeRefusesTheTable) {
    Scratch scratch;
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the range has to be checked
    // before the value is narrowed. The last entry is a JSON string: a type's name is refused
    // where its number is expected.
    for (const char* type : {"7", "-1", "1e30", "4294967297", "\"INT\""}) {
        SCOPED_TRACE(type);
        Write(scratch.dir / "rows.json",
              std::string(R"({"remoteRows": [{"className": "A", "param": [{"variableType": )") + type +
                  R"(, "paramName": "x"}]}]})");
        std::ostringstream err;
        EXPECT_FALSE(LoadRemoteRows(scratch.dir / "rows.json", err));
        EXPECT_NE(err.str().find("rows.json"), std::string::npos) << err.str();
    }
}

TEST(RemoteKeys, RowsGiveRecordsFieldsGettersAndTheKeyList) {
    // The two rows differ in each setting: ShopDeal has a key and gets a generated struct, while
    // HandMade has an empty key and its flag set, which leaves out the struct but still gives it
    // members, a getter, a fetch call and a place in the variant.
    const std::vector<RemoteRow> rows = {
        {"ShopDeal",
         "shop_deal",
         false,
         {{VariableType::INT, "Price"},
          {VariableType::FLOAT_ARRAY, "Discounts"},
          {VariableType::BOOL, "IsOn"},
          {static_cast<VariableType>(9), "Odd"}}},
        {"HandMade", "", true, {{VariableType::STRING, "Text"}}},
    };
    const std::vector<GeneratedFile> files = ReadandWriteFile(rows);
    // Finds a block by its start marker in whichever file holds it. The fallback text makes a lost
    // block fail the cases that expect a match; the one case that expects no match relies on the
    // others with the same marker to prove the block exists.
    auto block = [&](const std::string& start) {
        for (const GeneratedFile& file : files) {
            for (const GeneratedBlock& b : file.blocks) {
                if (b.startMarker == start) {
                    return b.text;
                }
            }
        }
        return std::string("(none)");
    };
    struct Case {
        const char* marker;
        const char* contains;
        bool expected;
    };
    const Case cases[] = {
        {"CreateClassStart",
         "struct ShopDeal {\n    int Price = 0;\n    std::vector<float> Discounts;\n    bool IsOn = false;\n",
         true},
        {"CreateClassStart", "     Odd;", true}, // a type outside the enumeration has no name
        {"CreateClassStart", "    v(\"Discounts\", r.Discounts);\n", true},
        {"CreateClassStart", "HandMade", false}, // written by hand
        {"CreateClassContructorStart", "    ShopDeal shopDeal;\n    ShopDeal shopDealDF;\n", true},
        {"CreateClassContructorStart", "    HandMade handMade;\n    HandMade handMadeDF;\n", true},
        {"initdefaultstart", "const HandMade& GetHandMade() const { return handMade; }", true},
        {"getremotedatastart", "f(\"shop_deal\", shopDeal, shopDealDF);", true},
        {"getremotedatastart", "f(\"HandMade\", handMade, handMadeDF);", true}, // no key: the class name
        {"updateonvalidatestart", "std::variant<ShopDeal, HandMade>;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + ": " + c.contains);
        EXPECT_EQ(block(c.marker).find(c.contains) != std::string::npos, c.expected) << block(c.marker);
    }
}

TEST(RemoteKeys, AFileWithoutItsMarkersIsLeftAsItWas) {
    Scratch scratch;
    const fs::path file = scratch.dir / "records.h";
    // The start marker has no matching end marker, so there is no telling where the old text
    // stops, and the write must be refused as a whole.
    const std::string before = "struct Kept {};\n// CreateClassStart\nold\n";
    Write(file, before);
    std::ostringstream out;
    EXPECT_FALSE(FileChanger::WriteFile(file, {{"CreateClassStart", "CreateClassEnd", "new\n"}}, out));
    EXPECT_EQ(Read(file), before);
    EXPECT_NE(out.str().find("Exception: no marker pair CreateClassStart / CreateClassEnd"),
              std::string::npos);

    // Markers match when indented and with or without a space after the slashes. Both marker lines
    // survive and only the text between them is replaced, so the file can be regenerated again.
    Write(file, "a\n    //CreateClassStart\nold\n    // CreateClassEnd\nb\n");
    std::ostringstream again;
    EXPECT_TRUE(FileChanger::WriteFile(file, {{"CreateClassStart", "CreateClassEnd", "new\n"}}, again));
    EXPECT_EQ(Read(file), "a\n    //CreateClassStart\nnew\n    // CreateClassEnd\nb\n");
    // An exact comparison, so any additional message on a successful write fails the test.
    EXPECT_EQ(again.str(), "Executing finally block.\nExecuting finally block.\n");
}

TEST(FileChanger, MainCopiesTheSecondLineToTheDestinationSetting) {
    Scratch scratch;
    const fs::path source = scratch.dir / "source.txt";
    const fs::path destination = scratch.dir / "out";
    Write(source, "first\nsecond\nthird\n");
    Write(destination, "one\ntwo\nthree\n");
    std::ostringstream err;
    EXPECT_TRUE(FileChanger::Main(source, destination, err)) << err.str();
    EXPECT_EQ(Read(destination), "one\nsecond\nthree\n");
    // The newline that ends the last line does not start a fourth one.
    EXPECT_EQ(FileChanger::CountLinesInFile(destination), 3);

    // With a single line there is no second line to copy, so the call fails and the destination
    // keeps the result of the first copy.
    Write(source, "only\n");
    EXPECT_FALSE(FileChanger::Main(source, destination, err));
    EXPECT_NE(err.str().find("Line does not exist in source.txt"), std::string::npos);
    EXPECT_EQ(Read(destination), "one\nsecond\nthree\n");
}

} // namespace
