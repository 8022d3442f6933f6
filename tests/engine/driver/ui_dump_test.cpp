/*
 * Builds a home screen through the fixture, asks UiInspector for a JSON dump, and checks the
 * dump's screen size, screen stack, layers and object list. The first test compares rects and
 * attributes object by object, the second takes the screen away and expects the lists to empty,
 * and the third reads the written file back and compares it with a new dump. Objects are looked up
 * by path, so their order in the dump does not matter.
 */
#include <fstream>

#include "driver_fixture.h"

namespace engine {
namespace {

using drivertest::HomeScreen;

// Returns a pointer into canvas, so it is usable only while the dump it came from lives. It is
// null when no path matches, which the tests use both as a failure and as the proof that an object
// was left out.
const nlohmann::ordered_json* FindObject(const nlohmann::ordered_json& canvas, const std::string& path) {
    for (const nlohmann::ordered_json& object : canvas["objects"]) {
        if (object["path"] == path) {
            return &object;
        }
    }
    return nullptr;
}

TEST(UiInspector, DumpsEveryActiveButtonTextAndImageInReferenceUnits) {
    HomeScreen fixture;
    const nlohmann::ordered_json dump = UiInspector::Dump();

    // ordered_json keeps objects as key sequences, so this equality also fixes the key order:
    // width before height here, and x, y, width, height in the rects below.
    EXPECT_EQ(dump["screen"], nlohmann::ordered_json({{"width", 540}, {"height", 960}}));
    EXPECT_EQ(dump["screens"], nlohmann::ordered_json::parse(
                                   R"([{"name": "Home", "layer": "Menu", "path": "Canvas/Menu/Home"}])"));
    ASSERT_EQ(dump["canvases"].size(), 1u);
    const nlohmann::ordered_json& canvas = dump["canvases"][0];
    EXPECT_EQ(canvas["path"], "Canvas");
    EXPECT_EQ(canvas["layers"], nlohmann::ordered_json::parse(
                                    R"([{"name": "Menu", "path": "Canvas/Menu", "screens": ["Home"]}])"));

    struct Expected {
        const char* path;
        const char* kind;
        const char* text; // nullptr: none
        bool interactable;
        float x, y, width, height;
    };
    // Positions are from the centre, y up; the dump's rects are from the top-left, y down.
    const Expected expected[] = {
        {"Canvas/Menu/Home/PlayBtn", "button", "PLAY", true, 340, 1460, 400, 200},
        {"Canvas/Menu/Home/PlayBtn/Label", "text", "PLAY", false, 390, 1510, 300, 100},
        {"Canvas/Menu/Home/OffBtn", "button", nullptr, false, 390, 910, 300, 100},
        {"Canvas/Menu/Home/UnderBtn", "button", nullptr, true, 390, 310, 300, 100},
        {"Canvas/Menu/Home/Cover", "image", nullptr, false, 340, 260, 400, 200},
        {"Canvas/Menu/Home/Row/Item[0]", "button", nullptr, true, 240, 610, 200, 100},
        {"Canvas/Menu/Home/Row/Item[1]", "button", nullptr, true, 640, 610, 200, 100},
    };
    // The count catches extra objects, which the loop below cannot notice because it only looks
    // for expected paths. A mismatch prints the whole object list.
    EXPECT_EQ(canvas["objects"].size(), std::size(expected)) << canvas["objects"].dump(1);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path);
        const nlohmann::ordered_json* object = FindObject(canvas, e.path);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ((*object)["kind"], e.kind);
        // A default-built ordered_json is JSON null, so an object without text must have a null
        // text, not an empty string.
        EXPECT_EQ((*object)["text"], e.text ? nlohmann::ordered_json(e.text) : nlohmann::ordered_json());
        EXPECT_EQ((*object)["interactable"], e.interactable);
        EXPECT_EQ((*object)["rect"],
                  nlohmann::ordered_json({{"x", e.x}, {"y", e.y}, {"width", e.width}, {"height", e.height}}));
    }
    EXPECT_EQ(FindObject(canvas, "Canvas/Menu/Home/Hidden"), nullptr);
}

TEST(UiInspector, AHiddenScreenLeavesTheStackAndItsObjectsTheDump) {
    HomeScreen fixture;
    fixture.isHomeShowing = false;
    fixture.home->SetActive(false);
    const nlohmann::ordered_json dump = UiInspector::Dump();
    EXPECT_TRUE(dump["screens"].empty());
    EXPECT_TRUE(dump["canvases"][0]["objects"].empty());
    EXPECT_TRUE(dump["canvases"][0]["layers"][0]["screens"].empty());
}

TEST(UiInspector, WritesTheDumpAsOneJsonDocument) {
    HomeScreen fixture;
    const std::string path = fixture.ui.world.dataPath() + "/dumps/ui.json";
    ASSERT_TRUE(UiInspector::WriteDump(path));
    std::ifstream file(path);
    EXPECT_EQ(nlohmann::ordered_json::parse(file), UiInspector::Dump());
    fixture.ui.world.ExpectNoErrors();
}

} // namespace
} // namespace engine
