#pragma once

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// Shared set-up of the fuzz targets: quiet logging (every damaged input logs a
// line, and printing them would slow the fuzzer down tenfold) and a private
// scratch folder for the readers that take a file.
namespace fuzz {

inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringstep-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        engine::logging::SetConsoleEnabled(false);
        engine::Application::SetPersistentDataPath(pattern);
        return pattern;
    }();
    return folder;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    ScratchFolder();
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the input as a file of the scratch folder and returns its path.
inline std::string AsFile(std::string_view text, const std::string& name) {
    const std::string path = ScratchFolder() + "/" + name;
    if (!engine::WriteFileAtomic(path, text)) {
        std::abort();
    }
    return path;
}

} // namespace fuzz
