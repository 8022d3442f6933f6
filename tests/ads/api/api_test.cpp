#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "ads/api/api.h"
#include "game/state/game_data.h"

#include <gtest/gtest.h>

namespace {

TEST(API, StartUpMarksTheFirstLaunchOnlyOnceAndRaisesApiStarted) {
    struct Case {
        bool isFirstOpenBefore;
        bool isFirstOpenTime;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.isFirstOpenBefore);
        engine::testing::World world;
        engine::GameObject* services = engine::GameObject::Create("Services");
        GameData* data = services->AddComponent<GameData>();
        data->SetFirstOpen(c.isFirstOpenBefore);
        services->AddComponent<API>();
        EXPECT_FALSE(API::apiStarted);
        world.Step(2);
        EXPECT_TRUE(API::apiStarted);
        EXPECT_EQ(API::isFirstOpenTime, c.isFirstOpenTime);
        EXPECT_TRUE(data->FirstOpen());
        EXPECT_FALSE(API::adsConfigLoaded);
        world.ExpectNoErrors();
    }
}

TEST(API, AdRequestsAreAnsweredFalseOnceAndAtOnceWhileTheGatesAreClosed) {
    engine::testing::World world;
    EXPECT_FALSE(API::CanShowInter());
    EXPECT_FALSE(API::CanShowBanner());
    std::vector<bool> answers;
    auto record = [&answers](bool shown) { answers.push_back(shown); };
    API::ShowFull(record, AnalyticID::LocationTracking::gameplay);
    API::ShowFullAdmob(record, AnalyticID::LocationTracking::splash, nullptr, false);
    API::ShowReward(record, TrackingManagerCustom::ButtonName::BtnNextSong);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    API::ShowFull(nullptr, AnalyticID::LocationTracking::gameplay); // no callback: nothing to call
    API::ShowBanner(true);
    world.Step(3);
    EXPECT_EQ(answers.size(), 3u);
    world.ExpectNoErrors();
}

} // namespace
