/*
 * Checks what stands in for ads in the editor and what surrounds them on screen and in the
 * settings. With the editor flag set and no manager wired, the facade opens AdsFake overlays,
 * whose close button delivers the answer. CanvasDetechBanner components follow the BannerShowing
 * event and inset or move their screens. VarnelSettings is loaded from JSON written to a temporary
 * content folder, once with bad fields and once with the file absent.
 */
#include "engine/core/file_io.h"
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ads/ad_overlay.h"

#include "ads/api/api.h"
#include "ads/consent/canvas_detech_banner.h"
#include "ads/consent/varnel_settings.h"
#include "ads/fake/ads_fake.h"
#include "toolkit/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads_world.h"

namespace {

using Location = AnalyticID::LocationTracking;

TEST(AdsFake, FakeInterstitialCountsDownEachSecondThenClosesWithTrue) {
    AdsWorld ads({}, false);
    // No manager is wired in this test, so it is the editor flag that makes ShowFull open a fake
    // instead of answering false.
    engine::Application::SetEditor(true);
    ASSERT_TRUE(ads.StartAds());
    engine::Time::SetTimeScale(0.8f);
    Answers answers;
    API::ShowFull(answers.Next(), Location::gameplay);
    engine::GameObject* fake = ads.api->fullScreenAdsFake.Get();
    ASSERT_NE(fake, nullptr);
    auto* overlay = fake->GetComponent<AdsFake>();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(AdsWorld::Volume(), 0.0f);
    std::vector<std::string> shown;
    for (int second = 0; second < 7; ++second) {
        // Read before each step, so the first entry is the text at opening and the seventh the one
        // after six full seconds.
        shown.push_back(overlay->timeText.Get()->text);
        // The time scale is 0 while the fake is open, so its countdown has to run on unscaled time
        // or it would stay at 6.
        ads.world.StepSeconds(1.0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "SUCCESSFULLY"}));
    engine::Button* close = overlay->closeButton.Get();
    ASSERT_TRUE(close->gameObject()->activeSelf());
    Answers second;
    API::ShowFull(second.Next(), Location::gameplay, nullptr, false);
    // The refusal comes at once and must leave the open fake and its waiting answer untouched.
    EXPECT_FALSE(second.values[0]) << "one fake at a time";
    // The first caller hears nothing until this press; the end of the countdown only brings up the
    // button.
    close->Press();
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_TRUE(answers.values[0]);
    EXPECT_EQ(engine::Time::timeScale(), 0.8f);
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);
    // The fake is switched off, not destroyed, so the pointer taken earlier is still valid here.
    EXPECT_FALSE(fake->activeSelf());
    ads.world.ExpectNoErrors();
}

TEST(AdsFake, FakeBannerShowsItsCloseAtOnceAndLeavesTimeAndSoundAlone) {
    AdsWorld ads({}, false);
    engine::Application::SetEditor(true);
    ASSERT_TRUE(ads.StartAds());
    API::ShowBanner();
    engine::GameObject* fake = ads.api->bannerAdsFake.Get();
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(AdsWorld::Volume(), 1.0f);
    auto* overlay = fake->GetComponent<AdsFake>();
    // No frame has been stepped since the request, so the banner skips the countdown that the
    // full-screen fake goes through.
    EXPECT_TRUE(overlay->closeButton.Get()->gameObject()->activeSelf());
    EXPECT_EQ(overlay->timeText.Get()->text, "SUCCESSFULLY");
    API::HideBanner();
    EXPECT_FALSE(fake->activeSelf());
    ads.world.ExpectNoErrors();
}

TEST(AdsFake, FakeRewardedAlwaysEarnsAndPostsTheSuccessToast) {
    AdsWorld ads({}, false);
    engine::Application::SetEditor(true);
    ASSERT_TRUE(ads.StartAds());
    std::vector<std::string> toasts;
    struct ToastSink : engine::Behaviour {
        std::vector<std::string>* seen = nullptr;
        void OnToast(engine::Component*, const std::optional<Varnel::EventParams>& p) {
            // Expects the toast's first parameter to be a std::string; std::any_cast throws on any
            // other type, so a toast posted with a string literal would fail here.
            seen->push_back(std::any_cast<std::string>(p->front()));
        }
    };
    auto* sink = engine::GameObject::Create("Sink")->AddComponent<ToastSink>();
    sink->seen = &toasts;
    Varnel::EventDispatcher::RegisterListener(Varnel::EventID::ShowToast,
                                              Varnel::EventListener(sink, &ToastSink::OnToast));
    Answers answers;
    API::ShowReward(answers.Next(), TrackingManagerCustom::ButtonName::BtnRevive);
    // Long enough for the rewarded countdown to end, so that the close button can be pressed.
    ads.world.StepSeconds(8.1);
    ads.api->fullScreenAdsFake.Get()->GetComponent<AdsFake>()->closeButton.Get()->Press();
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_TRUE(answers.values[0]);
    EXPECT_EQ(toasts, std::vector<std::string>{"Success Reward"});
    // The stored callback is dropped once used, so a later close cannot reward the same request
    // again.
    EXPECT_FALSE(ads.api->_onRewardSuccess);
    ads.world.ExpectNoErrors();
}

// A screen's rectangle under a canvas, stretched to it.
engine::RectTransform* Screen(const std::string& name) {
    // Creating the object with a RectTransform is what makes the static_cast on the next line
    // valid.
    engine::GameObject* screen = engine::GameObject::Create<engine::RectTransform>(name);
    auto* rect = static_cast<engine::RectTransform*>(screen->transform());
    // With the anchors on the parent's corners and zero offsets, offsetMin and offsetMax directly
    // give the inset from each edge.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return rect;
}

// Listeners run inside the call, so the tests check positions right after it without stepping.
void PostBanner(bool isShown) {
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::BannerShowing, nullptr, Varnel::EventParams{isShown});
}

TEST(CanvasDetechBanner, ScreensMakeRoomForTheBannerWhileItShows) {
    engine::testing::World world;
    engine::RectTransform* early = Screen("Early");
    auto* inset = early->gameObject()->AddComponent<CanvasDetechBanner>();
    inset->top = 20.0f;
    PostBanner(true);
    EXPECT_EQ(early->offsetMin().y, services::AdOverlay::kBannerHeight);
    // Offsets grow upwards, so an inset of 20 from the top edge is -20 in offsetMax.
    EXPECT_EQ(early->offsetMax().y, -20.0f);

    // A screen enabled while the banner shows takes its inset at once.
    engine::RectTransform* late = Screen("Late");
    // No event follows this line, so the component has to pick up the banner's present state when
    // it is enabled.
    late->gameObject()->AddComponent<CanvasDetechBanner>();
    EXPECT_EQ(late->offsetMin().y, services::AdOverlay::kBannerHeight);

    // One that moves instead of shrinking.
    engine::RectTransform* moving = Screen("Moving");
    // Switched off while the fields are filled in, because the component applies its inset as soon
    // as it is enabled and would otherwise do so with useForAnchor still unset.
    moving->gameObject()->SetActive(false);
    auto* mover = moving->gameObject()->AddComponent<CanvasDetechBanner>();
    mover->useForAnchor = true;
    mover->anchorPosBanner = {0, 150};
    mover->anchorPosNormal = {0, 0};
    moving->gameObject()->SetActive(true);
    EXPECT_EQ(moving->anchoredPosition().y, 150.0f);

    // One event has to reach all three screens, including those enabled after the first one was
    // posted.
    PostBanner(false);
    EXPECT_EQ(early->offsetMin().y, 0.0f) << "the whole height comes back";
    EXPECT_EQ(early->offsetMax().y, 0.0f);
    EXPECT_EQ(late->offsetMin().y, 0.0f);
    EXPECT_EQ(moving->anchoredPosition().y, 0.0f);
    world.ExpectNoErrors();
}

TEST(VarnelSettings, WrongTypedFieldsAreLoggedAndLeaveOnlyTheirFormatWithoutIds) {
    engine::testing::World world;
    const std::string content = world.dataPath() + "/content";
    std::filesystem::create_directories(content + "/Resources");
    // Four faults and one good field: a number for a string, an unknown mediation name, a plain
    // string where a list of ids belongs, and a number inside a list of strings. Only
    // admobBannerID should load as written.
    ASSERT_TRUE(engine::WriteFileAtomic(content + "/Resources/VarnelSettings.json", R"({
        "irsAppKey": 17,
        "mediationType": "Sideways",
        "admobBannerID": ["b-1"],
        "admobInterstitialID": [{"placement": "inter_in_game", "adsIds": "i-1"}],
        "admobRewardVideoID": ["r-1", 2]
    })"));
    engine::Application::SetContentPath(content);
    std::shared_ptr<VarnelSettings> settings = VarnelSettings::LoadInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->irsAppKey, "");
    EXPECT_EQ(settings->mediationType, MediationType::None);
    EXPECT_EQ(settings->admobBannerID, std::vector<std::string>{"b-1"});
    ASSERT_EQ(settings->admobInterstitialID.size(), 1u);
    // The placement entry itself survives; only its ids are lost.
    EXPECT_TRUE(settings->admobInterstitialID[0].adsIds.empty());
    // One bad element empties the whole list, so the valid "r-1" goes with it.
    EXPECT_TRUE(settings->admobRewardVideoID.empty());
    // One warning each for irsAppKey, adsIds and admobRewardVideoID at the least. "Sideways" does
    // have the right type, so the next check looks for it by its field name.
    EXPECT_GE(world.log().Count(engine::LogLevel::Warning, "wrong type"), 3);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "mediationType"), 1);
    world.ExpectNoErrors();
}

TEST(VarnelSettings, MissingAssetLeavesAdsOffAndTheFacadeAnswering) {
    // Content with the remote defaults and no settings asset.
    AdsWorld ads({}, true, [](engine::testing::World& world) {
        // Runs before any component exists, so the new content path is in place when the settings
        // and remote defaults are first read.
        const std::string content = world.dataPath() + "/content";
        std::filesystem::create_directories(content + "/Resources");
        // Without this copy the ad rules could not come from the defaults, and the test would no
        // longer be about the settings alone.
        std::filesystem::copy_file(std::string(RINGSTEP_CONTENT_DIR) + "/Resources/RemoteDefaults.json",
                                   content + "/Resources/RemoteDefaults.json");
        engine::Application::SetContentPath(content);
        // Both errors are expected here; unless allowed, they would fail ExpectNoErrors at the
        // end.
        world.AllowError("VarnelSettings");
        world.AllowError("Varnel Settings is NULL");
    });
    // StartAds would also wait for the mediation manager, which never completes without settings,
    // and so would return false after its ten seconds.
    ASSERT_TRUE(ads.StepUntil([] { return API::adsConfigLoaded; }));
    ads.world.StepSeconds(2.0);
    EXPECT_FALSE(ads.mediation->adsInitializationCompleted);
    Answers answers;
    API::ShowFull(answers.Next(), Location::gameplay);
    API::ShowReward(answers.Next(), TrackingManagerCustom::ButtonName::BtnRevive);
    EXPECT_TRUE(answers.AllAnsweredOnce());
    EXPECT_EQ(answers.values, (std::vector<bool>{false, false}));
    // Logged once in all, not again for each of the two requests.
    EXPECT_EQ(ads.world.log().Count(engine::LogLevel::Error, "Varnel Settings is NULL"), 1);
    ads.world.ExpectNoErrors();
}

} // namespace
