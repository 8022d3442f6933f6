/*
 * Makes a temporary content folder with a random name, lets a test damage it, and deletes it at
 * the end. Small resources are real copies and the large folders are symbolic links, so changes
 * must stay out of the linked folders: a write there would reach the committed files.
 */
#include "temp_content.h"

#include <fstream>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kLinked = {"Sprites", "Audio", "Levels", "Skeletons", "Animations"};

} // namespace

TempContent::TempContent() {
    std::random_device seed;
    root = (fs::temp_directory_path() / ("ringstep-tables-" + std::to_string(seed()))).string();
    const fs::path from = fs::path(RINGSTEP_CONTENT_DIR) / "Resources";
    const fs::path to = fs::path(root) / "Resources";
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory() && kLinked.count(entry.path().filename().string())) {
            // The link stores this path as given, so the content directory has to be absolute; a
            // relative one would be looked up from the temporary folder.
            fs::create_directory_symlink(entry.path(), target);
        } else {
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        }
    }
}

TempContent::~TempContent() {
    std::error_code ec;
    // Linked folders lose only their link, not their content. The error code keeps a failed
    // clean-up from throwing out of the destructor.
    fs::remove_all(root, ec);
}

void TempContent::Overlay(const std::string& fixture) {
    const fs::path from = fs::path(RINGSTEP_TEST_DATA_DIR) / "tables" / fixture;
    fs::copy(from, resources(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void TempContent::Edit(const std::string& resourcePath, const std::function<void(nlohmann::json&)>& edit) {
    const std::string file = resources() + "/" + resourcePath + ".json";
    nlohmann::json json;
    {
        std::ifstream in(file);
        in >> json;
    }
    edit(json);
    std::ofstream(file) << json.dump(2);
}

void TempContent::Remove(const std::string& resourcePath) {
    fs::remove(resources() + "/" + resourcePath + ".json");
}

void TempContent::Write(const std::string& relativePath, const std::string& text) {
    // Relative to the root, not to Resources/, so that a test can also write the song catalogue.
    const fs::path file = fs::path(root) / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
