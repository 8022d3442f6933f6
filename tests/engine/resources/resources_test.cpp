/*
 * Checks how resources are found by path and type: templates made by registered functions, data
 * files under the content folder, and loaders that other code adds for its own types. Paths are
 * relative to the Resources folder and carry no extension. A successful load is kept and shared,
 * while a miss gives an empty result and logs the path. Each test builds its own world, and those
 * that read files also lay out a small content folder on disk.
 */
#include "engine/core/platform.h"
#include "engine/objects/behaviour.h"
#include "engine/resources/resources.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::GameObject;
using engine::Resources;

namespace {

// A content folder with Resources/Tables/Songs.json and Resources/Notes.txt.
struct ContentFixture {
    // Inside the constructor a bare root is the parameter, the world's data folder, while
    // this->root is the member with /content added.
    explicit ContentFixture(const std::string& root) : root(root + "/content") {
        std::filesystem::create_directories(this->root + "/Resources/Tables");
        std::ofstream(this->root + "/Resources/Tables/Songs.json") << R"({"songs":[{"id":5}]})";
        std::ofstream(this->root + "/Resources/Notes.txt") << "C D E";
        std::ofstream(this->root + "/Resources/Broken.json") << "{not json";
        // Written with the bare root, so this file lies beside the content folder and not in it.
        std::ofstream(root + "/secret.json") << R"({"key":"x"})";
        engine::Application::SetContentPath(this->root);
    }
    std::string root;
};

// Empty on purpose: its type alone shows whether a component came through Instantiate.
struct Popup : engine::Behaviour {};

} // namespace

TEST(Resources, LoadsRegisteredTemplatesForInstantiate) {
    engine::testing::World world;
    // The function returns a detached object, which serves as the pattern; Instantiate then makes
    // the object that is shown, with the Popup copied along.
    Resources::RegisterTemplate("UI/WinPopup", [] {
        auto root = GameObject::CreateDetached("WinPopup");
        root->AddComponent<Popup>();
        return root;
    });
    auto winPopup = Resources::LoadTemplate("UI/WinPopup");
    ASSERT_NE(winPopup, nullptr);
    EXPECT_EQ(winPopup->name(), "WinPopup");
    GameObject* shown = engine::Object::Instantiate(winPopup);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->GetComponent<Popup>(), nullptr);
    world.ExpectNoErrors();
}

TEST(Resources, ReadsDataFilesUnderTheContentFolder) {
    engine::testing::World world;
    ContentFixture content(world.dataPath());
    auto songs = Resources::LoadJson("Tables/Songs");
    ASSERT_TRUE(songs.has_value());
    EXPECT_EQ((*songs)["songs"][0]["id"], 5);
    // The call names no extension: LoadJson finds the .json file above, and LoadText finds
    // Notes.txt.
    EXPECT_EQ(Resources::LoadText("Notes").value_or(""), "C D E");
    // Compares the pointers, not the text, so two separate loads of equal content would fail.
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Tables/Songs"),
              Resources::Load<engine::TextAsset>("Tables/Songs"))
        << "loaded once, then shared";
    world.ExpectNoErrors();
}

TEST(Resources, MissesAndBadPathsLogTheirPathAndGiveNone) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"Levels/MusicSong_99", "'Levels/MusicSong_99'"},
        {"Broken", "'Broken' is not valid JSON"},
        {"../secret", "leaves the resource folder"},
        {"/etc/passwd", "leaves the resource folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new world for each case, so a message from an earlier path cannot satisfy a later
        // count.
        engine::testing::World world;
        ContentFixture content(world.dataPath());
        EXPECT_FALSE(Resources::LoadJson(c.path).has_value());
        EXPECT_GE(world.log().Count(engine::LogLevel::Error, c.logged), 1);
    }
    engine::testing::World world;
    EXPECT_EQ(Resources::LoadTemplate("UI/Nope"), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "'UI/Nope'"), 1);
}

TEST(Resources, OtherAreasPlugInLoadersByType) {
    struct Clip {
        std::string path;
    };
    engine::testing::World world;
    int loads = 0;
    // The loader is chosen by the requested type, here one that exists only in this test.
    // Returning null means not found, and Resources then logs the path itself.
    Resources::RegisterLoader<Clip>([&](const std::string& path) -> std::shared_ptr<Clip> {
        ++loads;
        if (path != "Audio/BGUI")
            return nullptr;
        return std::make_shared<Clip>(Clip{path});
    });
    auto clip = Resources::Load<Clip>("Audio/BGUI");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path, "Audio/BGUI");
    Resources::Load<Clip>("Audio/BGUI");
    // The second load was answered without calling the loader. This has to be checked before the
    // missing path is asked for, since a miss may call the loader again.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Resources::Load<Clip>("Audio/Missing"), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "'Audio/Missing'"), 1);
}
