/*
 * Gives save tests a private folder, a known device identifier and an independent copy of the file
 * encoding. Tests let the save code write and then read the folder back through FileNameOf,
 * ReadRaw and Xor, or plant bytes with WriteRaw before a load. SetUp points the engine's settings
 * at that folder and identifier before the test body runs.
 */
#pragma once

#include "engine/core/log.h"
#include "engine/core/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace savetest {

inline constexpr const char* kDeviceId = "test-device-0001";

// The save encoding written out again for the tests, so that what they expect
// does not come from the code under test.
inline std::string Xor(std::string bytes, const std::string& key) {
    // XOR undoes itself, so this both encodes and decodes. The key must not be empty, since the
    // index is taken modulo its size.
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

inline std::string FileNameOf(const std::string& name, const std::string& key = kDeviceId) {
    std::string digits;
    for (char c : Xor(name, key)) {
        // Going through uint8_t keeps a byte above 127 from turning negative and then into a huge
        // unsigned number.
        digits += std::to_string(static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    }
    return digits + ".dat";
}

inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh, empty persistent data folder and a fixed device identifier per test.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringstep-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The folder is left uncreated, so tests can tell whether the save code makes it.
        folder = root / "data";
        engine::Application::SetPersistentDataPath(folder.string());
        engine::SystemInfo::SetDeviceUniqueIdentifier(kDeviceId);
    }

    void TearDown() override {
        std::error_code ec;
        // A test may have made the folder read-only, which would stop remove_all from emptying it.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }

    // The decoded content of a key's file, or "" when there is none.
    std::string Decoded(const std::string& name) const {
        std::filesystem::path path = folder / FileNameOf(name);
        return std::filesystem::exists(path) ? Xor(ReadRaw(path), kDeviceId) : std::string();
    }

    std::set<std::string> FileNames() const {
        std::set<std::string> names;
        std::error_code ec;
        // With an error code, a missing folder yields an empty set instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    int Errors() const { return static_cast<int>(log.Messages(engine::LogLevel::Error).size()); }

    std::filesystem::path root;
    std::filesystem::path folder;
    engine::LogCapture log;
};

} // namespace savetest
