#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

// A throw-away content folder for checker tests: the committed tables and
// materials are copied (so a test may break them), the large sprite, audio and
// level folders are linked.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& dir() const { return root; }
    std::string resources() const { return root + "/Resources"; }

    // Copies tests/data/tables/<fixture>/ over Resources/.
    void Overlay(const std::string& fixture);
    // Edits Resources/<resourcePath>.json in place.
    void Edit(const std::string& resourcePath, const std::function<void(nlohmann::json&)>& edit);
    void Remove(const std::string& resourcePath);
    void Write(const std::string& relativePath, const std::string& text);

private:
    std::string root;
};
