/*
 * Writes a five-row screen table as JSON under the test world's data path, points the content path
 * at it and loads it with the table's own loader. A row with an unusable layer value is expected
 * to be dropped with a logged error, while the rest of the table still loads in its order.
 */
#include "engine/core/platform.h"
#include "engine/testing/world.h"

#include "toolkit/ui/canvas_pref_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Varnel::UIManager {
namespace {

TEST(CanvasPrefTable, RowWhoseUITypeIsNoLayerIsSkipped) {
    engine::testing::World world;
    const std::filesystem::path root = std::filesystem::path(world.dataPath()) / "content";
    std::filesystem::create_directories(root / "Resources");
    // 4294967297 is 2^32 + 1, so a value cut to 32 bits would become 1 and pass as Popup.
    std::ofstream(root / "Resources" / "CanvasPrefTable.json") << R"({"Serializers": [
        {"key": "ByNumber", "settingUI": {"UIType": 1, "resourcePath": "UI/A"}},
        {"key": "ByName", "settingUI": {"UIType": "AlwaysOnTop", "resourcePath": "UI/B"}},
        {"key": "PastTheLast", "settingUI": {"UIType": 3, "resourcePath": "UI/C"}},
        {"key": "Negative", "settingUI": {"UIType": -1, "resourcePath": "UI/D"}},
        {"key": "WrapsToPopup", "settingUI": {"UIType": 4294967297, "resourcePath": "UI/E"}}]})";
    engine::Application::SetContentPath(root.string());
    world.AllowError("CanvasPrefTable: row");

    const std::optional<CanvasPrefTable> table = CanvasPrefTable::Load();
    ASSERT_TRUE(table);
    std::vector<std::string> keys;
    for (const UISerializer& row : table->Serializers)
        keys.push_back(row.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ByNumber", "ByName"}));
    EXPECT_EQ(table->Serializers[0].settingUI.UIType, eUIType::Popup);
    // Five rows less the two kept leave three, each logging one error.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "CanvasPrefTable: row"), 3);
}

} // namespace
} // namespace Varnel::UIManager
