#include "engine/core/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetError(error, std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        SetError(error, "read error");
        return std::nullopt;
    }
    return bytes;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        SetError(error, std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int writeErrno = errno;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        SetError(error, std::strerror(writeErrno ? writeErrno : EIO));
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool EnsureFolder(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (std::filesystem::is_directory(path)) {
        return true;
    }
    SetError(error, ec ? ec.message() : "not a folder");
    return false;
}

} // namespace engine
