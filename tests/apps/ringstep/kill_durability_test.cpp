// The game killed with SIGKILL during a play and at its finish, then started
// again on the same folder: no save file may be torn, and no value the game
// had already written may go back.

#include "engine/core/json_record.h"
#include "engine/core/platform.h"

#include "game/state/e_data.h"
#include "toolkit/save/save_files.h"
#include "toolkit/save/save_json.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace Varnel::SaveData;

constexpr const char* kDevice = "kill-test-device";

class KilledGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringstep-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root + "/data";
        engine::Application::SetPersistentDataPath(data);
        engine::SystemInfo::SetDeviceUniqueIdentifier(kDevice);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    pid_t Start(const std::string& report) {
        std::vector<std::string> args = {
            RINGSTEP_BINARY, "--headless", "--no-render",          "--song",   "2",
            "--autoplay",    "perfect",    "--data-dir",           data,       "--device-id",
            kDevice,         "--log-file", root + "/ringstep.log", "--report", report};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, RINGSTEP_BINARY, nullptr, nullptr, argv.data(), environ), 0);
        return pid;
    }

    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    // Every key's file, where there is one, must hold a whole record. The
    // value of an int key, if its file holds one.
    std::optional<int> CheckFilesAndRead(eData wanted) {
        std::optional<int> found;
        for (const SaveKeyInfo& key : kStoredKeys) {
            const detail::SaveText text = detail::ReadSaveText(key);
            if (text.status == detail::SaveReadStatus::Missing) {
                continue;
            }
            EXPECT_EQ(text.status, detail::SaveReadStatus::Read) << key.name;
            std::string error;
            const std::optional<SaveJson> record = engine::ParseJsonText<SaveJson>(text.json, &error);
            EXPECT_TRUE(record && record->contains("value")) << key.name << " is torn: " << error;
            if (record && record->contains("value") && key == SaveKeyOf(wanted) &&
                (*record)["value"].is_number_integer()) {
                found = (*record)["value"].get<int>();
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos)
                << "a damaged file was set aside: " << entry.path();
        }
        return found;
    }

    std::string root;
    std::string data;
};

TEST_F(KilledGame, NeverTearsAFileNorLosesAWrittenValue) {
    // The first play runs to its end, so the folder holds every key.
    ASSERT_EQ(Wait(Start(root + "/first.json")), 0);
    std::optional<int> plays = CheckFilesAndRead(eData::PlayCount);
    ASSERT_TRUE(plays.has_value());
    ASSERT_GT(*plays, 0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(20, 600);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string report = root + "/report" + std::to_string(round) + ".json";
        const pid_t pid = Start(report);
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        } else {
            // At the finish: the moment the play's report appears.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!std::filesystem::exists(report) && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        kill(pid, SIGKILL);
        Wait(pid);
        const std::optional<int> now = CheckFilesAndRead(eData::PlayCount);
        ASSERT_TRUE(now.has_value());
        EXPECT_GE(*now, *plays);
        plays = now;
    }

    // A run that ends by itself has every change on disk.
    ASSERT_EQ(Wait(Start(root + "/last.json")), 0);
    const std::optional<int> last = CheckFilesAndRead(eData::PlayCount);
    ASSERT_TRUE(last.has_value());
    EXPECT_GT(*last, *plays);
}

} // namespace
