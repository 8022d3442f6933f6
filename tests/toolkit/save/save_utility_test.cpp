/*
 * Checks that values saved under a key land in one encoded file per key and come back unchanged,
 * and that damage, failed writes and clashing names are handled without losing data. Most tests
 * save or load through short-lived SaveUtility objects and compare the folder and the captured log
 * with results from the fixture's own encoder. The writer thread and the registered record host
 * outlive a single call, so tests that use them stop or unregister them before they end.
 */
#include "toolkit/helper/dict.h"
#include "toolkit/save/save_folder_fixture.h"
#include "toolkit/save/save_game_data.h"
#include "toolkit/save/save_game_manager.h"
#include "toolkit/save/save_record_host.h"
#include "toolkit/save/save_utility.h"
#include "toolkit/save/save_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace {

using namespace Varnel::SaveData;
using savetest::FileNameOf;
using savetest::Xor;
using Dict = Varnel::Helper::Dict<int, std::string>;

struct TestKey {
    int number;
    const char* name;
};

// No test calls this by name. It shares a namespace with TestKey, so templates that are handed a
// TestKey can find it by argument-dependent lookup.
SaveKeyInfo SaveKeyOf(TestKey key) {
    return {key.number, key.name};
}

constexpr TestKey kTicket{22, "Ticket"};

class SaveUtilityTest : public savetest::SaveFolderTest {};

// T^t is 84^116 = 32, and the following letters give 12, 16, 31, 72 and 16, which join to
// 321216317216. Changing the identifier changes the name, so the second save adds a file and
// leaves the first in place.
TEST_F(SaveUtilityTest, WritesKeyFileNamedAndEncodedForTheDevice) {
    // "Ticket" and {"value":12} XORed with "test-device-0001", worked out by hand.
    const std::string expectedName = "321216317216.dat";
    const std::string expectedBytes = {15, 71, 5, 21, 65, 17, 0, 84, 83, 82, 87, 80};
    // Checks the fixture's encoder against the hand-made name first, because the other tests rely
    // on it.
    ASSERT_EQ(FileNameOf("Ticket"), expectedName);

    EXPECT_TRUE(SaveUtility<int>().SaveData(kTicket, 12));
    EXPECT_EQ(FileNames(), std::set<std::string>{expectedName});
    EXPECT_EQ(savetest::ReadRaw(folder / expectedName), expectedBytes);

    engine::SystemInfo::SetDeviceUniqueIdentifier("another-device-77");
    SaveUtility<int>().SaveData(kTicket, 12);
    EXPECT_EQ(FileNames(), (std::set<std::string>{expectedName, FileNameOf("Ticket", "another-device-77")}));
    EXPECT_NE(FileNameOf("Ticket", "another-device-77"), expectedName);
}

TEST_F(SaveUtilityTest, WritesEachTypeAsCompactJson) {
    struct Case {
        const char* what;
        std::function<void()> save;
        const char* json;
    };
    // Added as 3 then 1 but expected as 1 then 3 in the file: entries are written in key order,
    // not in the order of Add.
    Dict one;
    one.Add(3, "x");
    one.Add(1, "y");
    // The values pin down formatting: 0.1f must come out as 0.1 without float noise, the tick
    // count has more digits than a double can hold exactly, and the string keeps its slashes and
    // UTF-8 bytes while its quotes are escaped.
    const Case cases[] = {
        {"true", [] { SaveUtility<bool>().SaveData(kTicket, true); }, R"({"value":true})"},
        {"false", [] { SaveUtility<bool>().SaveData(kTicket, false); }, R"({"value":false})"},
        {"int", [] { SaveUtility<int>().SaveData(kTicket, 12); }, R"({"value":12})"},
        {"negative int", [] { SaveUtility<int>().SaveData(kTicket, -1); }, R"({"value":-1})"},
        {"long ticks",
         [] { SaveUtility<std::int64_t>().SaveData(kTicket, std::int64_t{638412345678901234}); },
         R"({"value":638412345678901234})"},
        {"float", [] { SaveUtility<float>().SaveData(kTicket, 0.1f); }, R"({"value":0.1})"},
        {"string", [] { SaveUtility<std::string>().SaveData(kTicket, "12/24/2026 \"\xC3\xBC\""); },
         "{\"value\":\"12/24/2026 \\\"\xC3\xBC\\\"\"}"},
        {"empty int list", [] { SaveUtility<std::vector<int>>().SaveData(kTicket, {}); }, R"({"value":[]})"},
        {"bool list",
         [] {
             SaveUtility<std::vector<bool>>().SaveData(kTicket, {true, false});
         },
         R"({"value":[true,false]})"},
        {"empty dict", [] { SaveUtility<Dict>().SaveData(kTicket, Dict()); }, R"({"value":{"list":[]}})"},
        {"dict", [&] { SaveUtility<Dict>().SaveData(kTicket, one); },
         R"({"value":{"list":[{"key":1,"value":"y"},{"key":3,"value":"x"}]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same key, so each save has to replace the previous content
        // completely.
        c.save();
        EXPECT_EQ(Decoded("Ticket"), c.json);
    }
    EXPECT_EQ(Errors(), 0);
}

template <typename T> T RoundTrip(const T& stored) {
    // Saving and loading use separate objects, so the result cannot be a value the saving object
    // still holds. If the load were refused, the default T{} would come back.
    SaveUtility<T>().SaveData(kTicket, stored);
    T loaded{};
    SaveUtility<T>().LoadData(kTicket, loaded);
    return loaded;
}

TEST_F(SaveUtilityTest, ReadsBackExactlyWhatItWrote) {
    // 0.1 and 1/3 have no exact binary form, 16777216 is 2^24, where floats stop holding every
    // integer, and 1e-45f rounds to the smallest subnormal. Equality is exact on purpose.
    for (float f : {0.1f, 1.0f / 3.0f, -1.0f, 16777216.0f, 1e-45f, std::numeric_limits<float>::max(), 0.7f}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(RoundTrip(f), f);
    }
    // Passing through a double would round this up to 2^63, which no longer fits the type.
    EXPECT_EQ(RoundTrip(std::numeric_limits<std::int64_t>::max()), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundTrip(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundTrip(std::string("\xE2\x99\xAA tab\t\"q\"")), "\xE2\x99\xAA tab\t\"q\"");
    EXPECT_EQ(RoundTrip(std::vector<bool>{false, true, true}), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(RoundTrip(std::vector<int>{}), std::vector<int>{});

    Dict stored;
    stored.Add(7, "seven");
    stored.Add(-2, "minus two");
    Dict loaded = RoundTrip(stored);
    EXPECT_EQ(loaded.Entries(), stored.Entries());
    // An empty vector equals the starting value in RoundTrip, so a refused file would show up only
    // here.
    EXPECT_EQ(Errors(), 0);
}

// A first load also creates the file, so the default is on disk from then on. A missing file is
// normal and logs nothing, unlike an empty one, which the next test treats as damage.
TEST_F(SaveUtilityTest, MissingFileIsWrittenWithTheHeldValueWithoutALog) {
    int held = 7;
    SaveUtility<int>().LoadData(kTicket, held);
    EXPECT_EQ(held, 7);
    EXPECT_EQ(Decoded("Ticket"), R"({"value":7})");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveUtilityTest, DamagedFileIsSetAsideAndReplacedByTheHeldValue) {
    const std::string device = savetest::kDeviceId;
    struct Case {
        const char* what;
        std::string raw;
    };
    // The cases break different layers: the encoding, the JSON syntax, the member name, the
    // value's kind and its range. The last nests 100000 brackets, which could exhaust the stack of
    // a parser that recurses without a limit.
    const Case cases[] = {
        {"not JSON", Xor("{\"value\":1", device)},
        {"unencoded", R"({"value":1})"},
        {"from another device", Xor(R"({"value":1})", "another-device-77")},
        {"no value member", Xor(R"({"other":1})", device)},
        {"value of another kind", Xor(R"({"value":"1"})", device)},
        {"number out of range", Xor(R"({"value":1e20})", device)},
        {"empty file", ""},
        {"nested too deep", Xor("{\"value\":" + std::string(100000, '[') + "}", device)},
    };
    const std::filesystem::path file = folder / FileNameOf("Ticket");
    // Each damaged copy is kept under a name of its own, the first as .bad.
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++copy;
        log.Clear();
        // Needed on the first pass, since WriteRaw does not create folders and SetUp leaves this
        // one out.
        std::filesystem::create_directories(folder);
        savetest::WriteRaw(file, c.raw);

        int held = 3;
        SaveUtility<int>().LoadData(kTicket, held);

        EXPECT_EQ(held, 3);
        EXPECT_EQ(Decoded("Ticket"), R"({"value":3})");
        // The copies stay in the folder between passes, so the names run .bad, .bad.2, .bad.3 and
        // so on, and each must hold its damaged bytes unchanged.
        EXPECT_EQ(savetest::ReadRaw(file.string() + ".bad" + (copy == 1 ? "" : "." + std::to_string(copy))),
                  c.raw);
        std::vector<engine::LogEntry> lines = log.Entries();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
        EXPECT_EQ(lines[0].message, "Ticket");
        EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(lines[1].message.rfind("Ticket : ", 0), 0u) << lines[1].message;
    }
    // The first copy must survive all the later ones.
    EXPECT_EQ(savetest::ReadRaw(file.string() + ".bad"), cases[0].raw);
}

TEST_F(SaveUtilityTest, DictionaryKeyTheTypeCannotHoldIsRefusedAsDamage) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / FileNameOf("Ticket");
    // 1e29 is a whole number but far beyond int, so the entire dictionary is refused rather than
    // loaded without that entry.
    const std::string raw = Xor(R"({"value":{"list":[{"key":1e29,"value":"a"}]}})", savetest::kDeviceId);
    savetest::WriteRaw(file, raw);
    Dict held;
    SaveUtility<Dict>().LoadData(kTicket, held);
    EXPECT_TRUE(held.list.empty());
    EXPECT_EQ(savetest::ReadRaw(file.string() + ".bad"), raw);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(SaveUtilityTest, WriteFailureIsLoggedAndTheValueKept) {
    struct Case {
        const char* what;
        std::function<bool()> block; // false: the case cannot be set up here
    };
    const Case cases[] = {
        {"data folder below a plain file",
         [&] {
             // A directory cannot be created below a regular file, so this case fails even for
             // root.
             savetest::WriteRaw(root / "plain", "x");
             engine::Application::SetPersistentDataPath((root / "plain" / "data").string());
             return true;
         }},
        {"read-only data folder",
         [&] {
             if (geteuid() == 0) {
                 return false; // root writes anywhere
             }
             std::filesystem::create_directories(folder);
             // The execute bit stays on so that names inside can still be looked up; without it
             // the exists() check below would throw.
             std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        if (!c.block()) {
            continue;
        }
        SaveUtility<int> record;
        EXPECT_FALSE(record.SaveData(kTicket, 5));
        EXPECT_EQ(record.value, 5);

        int held = 9;
        SaveUtility<int>().LoadData(kTicket, held);
        EXPECT_EQ(held, 9);

        std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
        // One error comes from SaveData. The other comes from LoadData, which finds no file, tries
        // to write the held 9 and fails as well.
        ASSERT_EQ(errors.size(), 2u);
        for (const std::string& line : errors) {
            EXPECT_EQ(line.rfind("Ticket : ", 0), 0u) << line;
        }
        EXPECT_FALSE(std::filesystem::exists(folder / FileNameOf("Ticket")));
        // The first case redirected the path, and the next one needs the fixture's folder again.
        engine::Application::SetPersistentDataPath(folder.string());
    }
}

TEST_F(SaveUtilityTest, FailedWriteNamesTheRealCause) {
    // A temporary file that lands on /dev/full fails the way a full disk does.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / FileNameOf("Ticket");
    // The value goes to a .tmp file first, and the link sends that write to a device that opens
    // normally but answers every write with ENOSPC.
    std::filesystem::create_symlink("/dev/full", file.string() + ".tmp");

    EXPECT_FALSE(SaveUtility<int>().SaveData(kTicket, 5));
    std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::strerror(ENOSPC)), std::string::npos) << errors[0];
    // The real file must not appear when its temporary could not be completed.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SaveUtilityTest, WriterThreadKeepsTheNewestValueAndReadsSeeWaitingChanges) {
    // From here on SaveData only queues, and true means accepted, not written.
    SaveWriter::Start();
    for (int i = 1; i <= 300; ++i) {
        EXPECT_TRUE(SaveUtility<int>().SaveData(kTicket, i));
        EXPECT_TRUE(SaveUtility<std::string>().SaveData(TestKey{7, "Name"}, "n" + std::to_string(i)));
    }
    int held = 0;
    SaveUtility<int>().LoadData(kTicket, held);
    EXPECT_EQ(held, 300);
    // This reads the disk directly with no Flush before it, so the load of Ticket is expected to
    // have written out the waiting Name as well.
    EXPECT_EQ(Decoded("Name"), R"({"value":"n300"})");

    // A write still waiting must not bring a deleted file back.
    SaveUtility<int>().SaveData(kTicket, 301);
    SaveGameManager::DeleteAllSave();
    // Gives a leftover write the chance to land, so that the check below would catch it.
    SaveWriter::Flush();
    EXPECT_FALSE(std::filesystem::exists(folder / FileNameOf("Ticket")));

    SaveUtility<int>().SaveData(kTicket, 302);
    // Stop has to write what is still queued, here 302, before the thread ends.
    SaveWriter::Stop();
    EXPECT_FALSE(SaveWriter::isRunning());
    EXPECT_EQ(Decoded("Ticket"), R"({"value":302})");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveUtilityTest, WriterThreadLogsAFailedWriteWithItsCause) {
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/dev/full", (folder / FileNameOf("Ticket")).string() + ".tmp");
    SaveWriter::Start();
    // The caller is told true although the write will fail, so the log is the only place the
    // failure shows. Stop comes before the log is read so that the write has been tried.
    EXPECT_TRUE(SaveUtility<int>().SaveData(kTicket, 5)); // queued
    SaveWriter::Stop();
    std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Ticket : ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(std::strerror(ENOSPC)), std::string::npos) << errors[0];
}

TEST_F(SaveUtilityTest, DeleteAllSaveRemovesOnlyDatFilesOfTheFolder) {
    SaveGameManager::DeleteAllSave(); // the folder does not exist yet
    EXPECT_FALSE(std::filesystem::exists(folder));

    std::filesystem::create_directories(folder / "sub");
    // The names probe the edges: .dat must be the whole extension, not a part or a prefix of it,
    // and subfolders are not entered.
    for (const char* name : {"a.dat", "b.txt", "c.dat.bad", "d.data", "sub/e.dat"}) {
        savetest::WriteRaw(folder / name, "x");
    }
    SaveGameManager::DeleteAllSave();
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt", "c.dat.bad", "d.data", "sub"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "sub" / "e.dat"));
    EXPECT_TRUE(log.Entries().empty());
}

// Two keys whose encoded bytes read the same once their decimals are joined:
// with the identifier "A", "@V" gives 1|23 and "MB" gives 12|3.
class ClashingKeysHost : public SaveRecordHost {
public:
    void ResetRecord() override { first = 10, second = 20; }
    void LoadRecord() override {
        SaveGameData::LoadData(TestKey{1, "@V"}, first);
        SaveGameData::LoadData(TestKey{2, "MB"}, second);
    }
    void SaveRecord() override {}
    void OnAllDataLoaded() override {}
    // The span points into the member vector, so it stays valid only while the host lives.
    std::span<const SaveKeyInfo> Keys() const override { return keys; }

    int first = 0;
    int second = 0;

private:
    std::vector<SaveKeyInfo> keys{{1, "@V"}, {2, "MB"}};
};

TEST_F(SaveUtilityTest, KeysEncodingToOneFileNameKeepFilesOfTheirOwn) {
    engine::SystemInfo::SetDeviceUniqueIdentifier("A");
    // Without this clash the rest of the test would prove nothing.
    ASSERT_EQ(FileNameOf("@V", "A"), FileNameOf("MB", "A"));
    ClashingKeysHost host;
    SaveRecordHost::Register(&host);

    SaveGameData::LoadAllData();
    // Both files are new, so the load writes the defaults 10 and 20. The second key gets the
    // suffix _2, and one error names both keys.
    EXPECT_EQ(FileNames(), (std::set<std::string>{"123.dat", "123_2.dat"}));
    std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'@V'"), std::string::npos);
    EXPECT_NE(errors[0].find("'MB'"), std::string::npos);

    SaveGameData::SaveData(TestKey{2, "MB"}, 21);
    SaveGameData::LoadAllData();
    EXPECT_EQ(host.first, 10);
    // Nothing in the test assigns 21 to the host, so it must come from the second key's own file;
    // with a shared file both members would read the same number.
    EXPECT_EQ(host.second, 21);
    // The host is a local object and was registered by pointer, so it must be unregistered before
    // it goes out of scope.
    SaveRecordHost::Register(nullptr);
}

TEST_F(SaveUtilityTest, LoadRemovesUnfinishedWritesAndKeepsOtherFiles) {
    ClashingKeysHost host;
    SaveRecordHost::Register(&host);
    std::filesystem::create_directories(folder);
    for (const char* name : {"1.dat.tmp", "2.dat.tmp", "notes.tmp", "3.dat"}) {
        savetest::WriteRaw(folder / name, "x");
    }
    SaveGameData::LoadAllData();
    // The load also writes files for the host's two keys, so single names are checked instead of
    // the whole set.
    const std::set<std::string> names = FileNames();
    EXPECT_FALSE(names.contains("1.dat.tmp"));
    EXPECT_FALSE(names.contains("2.dat.tmp"));
    EXPECT_TRUE(names.contains("notes.tmp"));
    EXPECT_TRUE(names.contains("3.dat"));
    SaveRecordHost::Register(nullptr);
}

TEST_F(SaveUtilityTest, WholeRecordStepsWithoutARecordLogAndDoNothing) {
    SaveRecordHost::Register(nullptr);
    SaveGameData::LoadAllData();
    SaveGameData::SaveAllData();
    SaveGameData::ClearData();
    // One error for each of the three calls.
    EXPECT_EQ(Errors(), 3);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
