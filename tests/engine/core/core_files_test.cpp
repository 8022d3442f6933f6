/*
 * Checks the storage side of the engine core against real files in throwaway folders: stored
 * preferences, whole-file reads and atomic writes, tolerant JSON reading, per-user paths and the
 * log file. The preference tests share a fixture that points the process-wide store at a fresh
 * folder and then calls Reload, so the next access has to load from disk. Tests that expect a
 * complaint open a LogCapture before the call that complains and count the matching lines
 * afterwards. Tests that change environment variables put the old state back by hand, because the
 * variables outlive the test.
 */
#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/player_prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "temp_folder.h"

using namespace engine;

namespace {

// Gives each preference test an empty store. Reload must only forget what is in memory and leave
// loading to the first access, because some tests write prefs.json after SetUp has run.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is set before Reload, so that the next load looks in the new folder and not in
        // the one used before.
        Application::SetPersistentDataPath(folder.Str());
        PlayerPrefs::Reload();
    }
    // Drops this test's values from the process-wide store, so that a later test cannot read them
    // from memory.
    void TearDown() override { PlayerPrefs::Reload(); }
    // Built before SetUp and destroyed after TearDown, so the folder exists for as long as the
    // store may use it.
    TempFolder folder;
};

} // namespace

// There is no save call before Reload, so the setters and DeleteKey must get their changes to disk
// by themselves.
TEST_F(PrefsTest, ValuesSurviveARestartAndWrongTypesGiveTheDefault) {
    PlayerPrefs::SetInt("SessionCount", 3);
    PlayerPrefs::SetString("LastSessionDate", "12/26/2026");
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("LastSessionDate"), "12/26/2026");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    // The key exists but holds text. The default of 7 differs from 0, so a failed conversion that
    // yields zero would show.
    EXPECT_EQ(PlayerPrefs::GetInt("LastSessionDate", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "none"), "none");
    PlayerPrefs::DeleteKey("SessionCount");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("SessionCount"));
    EXPECT_TRUE(PlayerPrefs::HasKey("LastSessionDate"));
}

// Each number is valid JSON, so the file loads and the range check happens per read, against the
// type that is asked for.
TEST_F(PrefsTest, NumbersTheTypeCannotHoldGiveTheDefault) {
    std::ofstream(folder.path / "prefs.json")
        << R"({"huge": 1e30, "wraps": 4294967297, "largest": 2147483647, "half": -2.5, "far": 1e300})";
    struct Case {
        const char* key;
        int expected;
    };
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so it must give the default 7.
    // 2147483647 is the largest int and still fits. -2.5 loses its fraction towards zero and gives
    // -2.
    for (const Case& c : {Case{"huge", 7}, Case{"wraps", 7}, Case{"largest", 2147483647}, Case{"half", -2}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.expected);
    }
    // The largest float is about 3.4e38, so 1e300 gives the default, while 1e30, too big for an
    // int above, is a valid float.
    EXPECT_EQ(PlayerPrefs::GetFloat("far", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge", 0.5f), 1e30f);
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::ofstream(folder.path / "prefs.json") << "{\"SessionCount\": 4,";
    // The capture has to be open before the first GetInt, since that call loads the file and logs
    // the damage.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), -1);
    EXPECT_TRUE(std::filesystem::exists(folder.path / "prefs.json.bad"));
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1);
    // After a damaged load the store must still accept and write changes: the 5 can only come back
    // after Reload from a new prefs.json.
    PlayerPrefs::SetInt("SessionCount", 5);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 5);
}

// The brackets are also unclosed, so the wording "nested deeper" is what shows that the depth
// limit refused the file and not a syntax error.
TEST_F(PrefsTest, TooDeeplyNestedFileIsKeptAsideLikeADamagedOne) {
    std::ofstream(folder.path / "prefs.json") << std::string(200000, '[');
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), -1);
    EXPECT_TRUE(std::filesystem::exists(folder.path / "prefs.json.bad"));
    EXPECT_EQ(log.Count(LogLevel::Error, "nested deeper"), 1);

    // A second damaged file does not replace the first one kept aside.
    std::ofstream(folder.path / "prefs.json") << "[";
    // Without Reload the store would go on using its empty state in memory and never see the
    // second file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), -1);
    EXPECT_EQ(ReadFileBytes(folder.Str() + "/prefs.json.bad").value().size(), 200000u);
    EXPECT_EQ(ReadFileBytes(folder.Str() + "/prefs.json.bad.2").value(), "[");
}

// The first text is longer than the second on purpose: writing "second" over it in place would
// leave a tail of old characters behind.
TEST(FileIo, AtomicWriteReplacesWholeFileAndLeavesNoTemp) {
    TempFolder folder;
    std::string path = folder.Str() + "/a.dat";
    ASSERT_TRUE(WriteFileAtomic(path, "first, longer content"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadFileBytes(path).value(), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::string error;
    // The parent folder does not exist and is not created by the write, so the call fails and
    // fills in the reason.
    EXPECT_FALSE(WriteFileAtomic(folder.Str() + "/missing/b.dat", "x", &error));
    EXPECT_FALSE(error.empty());
}

// /dev/zero never ends, and opening a FIFO that has no writer normally blocks, so both have to be
// refused by file type and not by trying to read them. The cap is inclusive: the 100-byte file is
// refused at 99 and read at 100.
TEST(FileIo, ReadsOnlyRegularFilesUpToTheCap) {
    TempFolder folder;
    const std::string fifo = folder.Str() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder.Str() + "/big";
    std::ofstream(big) << std::string(100, 'x');
    struct Case {
        std::string path;
        std::size_t maxBytes;
        bool isRead;
    };
    for (const Case& c :
         {Case{"/dev/zero", kMaxReadBytes, false}, Case{fifo, kMaxReadBytes, false},
          Case{folder.Str(), kMaxReadBytes, false}, Case{big, 99, false}, Case{big, 100, true}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(ReadFileBytes(c.path, &error, c.maxBytes).has_value(), c.isRead) << error;
    }
}

// A write that works by renaming a new file into place would swap a device, FIFO or link for a
// plain file. ReplaceableFileFault returns a reason for these and an empty string for a path that
// may be written.
TEST(FileIo, ReplaceLeavesAnythingButARegularFileAlone) {
    TempFolder folder;
    const std::string fifo = folder.Str() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string target = folder.Str() + "/target";
    std::ofstream(target) << "kept";
    const std::string link = folder.Str() + "/link";
    std::filesystem::create_symlink(target, link);
    for (const std::string& path : {std::string("/dev/null"), fifo, link, folder.Str()}) {
        SCOPED_TRACE(path);
        // symlink_status looks at the link itself. A status that follows links would report the
        // target, and a replaced link would go unnoticed.
        const auto type = std::filesystem::symlink_status(path).type();
        std::string error;
        EXPECT_FALSE(ReplaceableFileFault(path).empty());
        EXPECT_FALSE(WriteFileAtomic(path, "report", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
    }
    // Shows that the write did not go through the link to its target either.
    EXPECT_EQ(ReadFileBytes(target).value(), "kept");
    EXPECT_TRUE(ReplaceableFileFault(target).empty());
    // A path where nothing exists yet counts as replaceable, or no new file could ever be written.
    EXPECT_TRUE(ReplaceableFileFault(folder.Str() + "/new").empty());
}

TEST(JsonRecord, NumbersTheFieldCannotHoldKeepTheDefault) {
    struct Case {
        const char* json;
        bool isRead;
        int expected;
    };
    // 2.75 is cut to 2. 2147483648 is one past the largest int, and 18446744073709551615 is 2^64 -
    // 1, which a plain cast would typically turn into -1. A refused number leaves the field at 10
    // and logs one warning.
    for (const Case& c :
         {Case{"-3", true, -3}, Case{"2.75", true, 2}, Case{"8.9e115", false, 10}, Case{"-1e10", false, 10},
          Case{"2147483648", false, 10}, Case{"18446744073709551615", false, 10}}) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        int field = 10;
        EXPECT_EQ(ReadMember(Json::parse(std::string("{\"n\": ") + c.json + "}"), "n", field, "test"),
                  c.isRead);
        EXPECT_EQ(field, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning, "out of range"), c.isRead ? 0 : 1);
    }
    float ratio = 0.5f;
    EXPECT_FALSE(ReadMember(Json::parse(R"({"r": 1e300})"), "r", ratio, "test"));
    EXPECT_EQ(ratio, 0.5f);
    // Whole numbers, including ones only an unsigned 64-bit holds, fit a float field.
    for (const char* whole : {"525", "-7", "18446744073709551615"}) {
        SCOPED_TRACE(whole);
        // Starts at a value that none of the cases uses, so a read that reports success without
        // storing anything would fail.
        double seconds = 1.0;
        EXPECT_TRUE(ReadMember(Json::parse(std::string("{\"s\": ") + whole + "}"), "s", seconds, "test"));
        EXPECT_EQ(seconds, std::stod(whole));
    }
}

TEST(JsonRecord, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
    // Builds text with exactly the given depth by alternating objects and arrays, then closes them
    // in reverse order. A depth of 3 gives {"a":[{"a":1}]}.
    auto nested = [](int depth, const std::string& inner = "") {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += i % 2 ? "[" : "{\"a\":";
        }
        text += inner.empty() ? "1" : inner;
        for (int i = depth - 1; i >= 0; --i) {
            text += i % 2 ? "]" : "}";
        }
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        bool isParsed;
    };
    // The last case has only four real levels. Its string holds 500 brackets, an escaped quote and
    // a brace, so the depth count must skip strings and must not take the escaped quote for the
    // end of one.
    const Case cases[] = {
        {"at the limit", nested(kMaxJsonDepth), true},
        {"one past the limit", nested(kMaxJsonDepth + 1), false},
        {"unclosed, huge", std::string(200000, '['), false},
        {"brackets inside strings", nested(4, "\"" + std::string(500, '[') + "\\\"{\""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(ParseJsonText(c.text, &error).has_value(), c.isParsed) << error;
        // The limit holds for the key-ordered JSON type too, and the error argument may be left
        // out.
        EXPECT_EQ(ParseJsonText<nlohmann::ordered_json>(c.text).has_value(), c.isParsed);
    }
}

TEST(JsonRecord, MissingMemberKeepsDefaultAndWrongTypeIsLogged) {
    struct Record {
        int price = 10;
        std::string name = "ball";
        bool on = true;
    } record;
    // "name" is absent, "price" has the wrong type and "on" is valid, so one call each covers
    // default, warning and success. One unusable member must not stop the others from being read.
    Json json = Json::parse(R"({"price": "cheap", "on": false})");
    LogCapture log;
    EXPECT_FALSE(ReadMember(json, "price", record.price, "test"));
    EXPECT_FALSE(ReadMember(json, "name", record.name, "test"));
    EXPECT_TRUE(ReadMember(json, "on", record.on, "test"));
    EXPECT_EQ(record.price, 10);
    EXPECT_EQ(record.name, "ball");
    EXPECT_FALSE(record.on);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'price'"), 1);
}

TEST(JsonRecord, UnreadableFileIsLoggedByName) {
    TempFolder folder;
    std::ofstream(folder.path / "bad.json") << "[1,";
    LogCapture log;
    // A file that does not parse and a file that does not exist both give an empty result, with
    // one error each that carries the file name.
    EXPECT_FALSE(ReadJsonFile(folder.Str() + "/bad.json"));
    EXPECT_FALSE(ReadJsonFile(folder.Str() + "/none.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "bad.json"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "none.json"), 1);
}

TEST(SystemInfo, UserDeviceIdIsCreatedOnceAndKept) {
    TempFolder folder;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copies the value, because the pointer from getenv may no longer be valid once setenv has
    // run.
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", folder.Str().c_str(), 1);
    Application::SetProductName("Ringstep");
    std::string first = SystemInfo::LoadOrCreateUserDeviceId();
    // The second call must find the file that the first one left. A newly made id would differ.
    std::string second = SystemInfo::LoadOrCreateUserDeviceId();
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, second);
    // The folder is the product name in lower case: "Ringstep" becomes "ringstep".
    EXPECT_TRUE(std::filesystem::exists(folder.path / "ringstep" / "device-id"));
}

// Per-user folders follow the XDG variables, which count only when absolute.
TEST(Application, UserFoldersFollowAbsoluteXdgVariablesOnly) {
    struct Case {
        const char* variable;
        const char* value; // none: unset
        std::function<std::string()> folder;
        std::string expected;
    };
    // Mirrors the fallback the paths are expected to use when HOME is not set.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
    Application::SetProductName("Ringstep");
    const Case cases[] = {
        {"XDG_STATE_HOME", "/var/state", Application::DefaultLogFolder, "/var/state/ringstep/logs"},
        {"XDG_STATE_HOME", "state", Application::DefaultLogFolder, home + "/.local/state/ringstep/logs"},
        {"XDG_STATE_HOME", nullptr, Application::DefaultLogFolder, home + "/.local/state/ringstep/logs"},
        {"XDG_DATA_HOME", "/srv/data", Application::DefaultDataPath, "/srv/data/ringstep"},
        {"XDG_DATA_HOME", "./data", Application::DefaultDataPath, home + "/.local/share/ringstep"},
        {"XDG_DATA_HOME", "", Application::DefaultDataPath, home + "/.local/share/ringstep"},
        {"XDG_CACHE_HOME", "cache", Application::DefaultCacheFolder, home + "/.cache/ringstep"},
    };
    for (const Case& c : cases) {
        // A null value stands for an unset variable and cannot be turned into a std::string, hence
        // the substitute text.
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        const char* old = std::getenv(c.variable);
        const std::string saved = old ? old : "";
        if (c.value) {
            setenv(c.variable, c.value, 1);
        } else {
            unsetenv(c.variable);
        }
        EXPECT_EQ(c.folder(), c.expected);
        // Restores within the loop, since the next case may use the same variable and must save
        // the true original.
        if (old) {
            setenv(c.variable, saved.c_str(), 1);
        } else {
            unsetenv(c.variable);
        }
    }
}

TEST(Log, FileReceivesEveryLevel) {
    TempFolder folder;
    std::string path = folder.Str() + "/logs/ringstep.log";
    // The "logs" folder does not exist yet, so SetLogFile has to create it, unlike
    // WriteFileAtomic, which fails on a missing parent.
    ASSERT_TRUE(logging::SetLogFile(path));
    Debug::Log("hello");
    Debug::LogError("broken");
    logging::SetLogFile("");
    std::string text = ReadFileBytes(path).value();
    EXPECT_NE(text.find("[info] hello"), std::string::npos);
    EXPECT_NE(text.find("[error] broken"), std::string::npos);
}
