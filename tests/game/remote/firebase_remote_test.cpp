/*
 * Runs the start-up of FirebaseRemote against a loopback server, a missing file or a stalled
 * services check, and inspects what ends up in its records. Each test configures the service
 * first, creates the component, then steps frames until the static completed flag rises. From
 * there it compares the live records with their DF counterparts, which hold the defaults. The
 * common thread is that start-up finishes whatever the service does, and that bad data costs no
 * more than the key or member it sits in.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "services/gate/dependency_check.h"
#include "services/remote_config/loopback_server.h"
#include "services/remote_config/remote_config_service.h"

#include "game/remote/firebase_remote.h"
#include "game/remote/remote_record_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using Varnel::FirebaseService::FirebaseRemote;
using Varnel::FirebaseService::RecordToJson;

void UseSource(const std::string& source) {
    services::RemoteConfigSettings settings;
    settings.source = source;
    // Bounds the wait on a server that accepts a request and stays silent, so that case ends in a
    // fraction of a second.
    settings.timeoutSec = 0.3;
    services::RemoteConfigService::Configure(settings);
}

FirebaseRemote* CreateRemote() {
    return engine::GameObject::Create("FirebaseRemote")->AddComponent<FirebaseRemote>();
}

// Runs frames, letting the fetch worker finish between them, until every key
// has been read (or the frame budget is spent).
void RunStartUp(engine::testing::World& world, int maxFrames = 20) {
    // The completed flag is static, so it must be down on entry: if it is already up, the loop
    // runs no frame at all.
    for (int i = 0; i < maxFrames && !FirebaseRemote::IsFirebaseGetDataCompleted; ++i) {
        world.Step();
        services::RemoteConfigService::WaitForPendingWork();
    }
}

// Every live record as JSON text against its default's.
std::vector<std::pair<std::string, std::string>> LiveAndDefaults(const FirebaseRemote& r) {
    // Comparing JSON text covers each member RecordToJson writes, and a mismatch prints both
    // sides. The order follows the positions CopyDefaultValue takes, at least for bannerConfig,
    // which is at index 8 here and is read as position 8 below.
    return {
        {RecordToJson(r.apiInfor).dump(), RecordToJson(r.apiInforDF).dump()},
        {RecordToJson(r.gameRemote).dump(), RecordToJson(r.gameRemoteDF).dump()},
        {RecordToJson(r.dailyRewardConfig).dump(), RecordToJson(r.dailyRewardConfigDF).dump()},
        {RecordToJson(r.skinConfig).dump(), RecordToJson(r.skinConfigDF).dump()},
        {RecordToJson(r.tubeConfig).dump(), RecordToJson(r.tubeConfigDF).dump()},
        {RecordToJson(r.storeConfig).dump(), RecordToJson(r.storeConfigDF).dump()},
        {RecordToJson(r.stepConfig).dump(), RecordToJson(r.stepConfigDF).dump()},
        {RecordToJson(r.stepConfig1).dump(), RecordToJson(r.stepConfig1DF).dump()},
        {RecordToJson(r.bannerConfig).dump(), RecordToJson(r.bannerConfigDF).dump()},
        {RecordToJson(r.moreGameInPubScale).dump(), RecordToJson(r.moreGameInPubScaleDF).dump()},
        {RecordToJson(r.nativeAdFullConfig).dump(), RecordToJson(r.nativeAdFullConfigDF).dump()},
        {RecordToJson(r.nativeBannerConfig).dump(), RecordToJson(r.nativeBannerConfigDF).dump()},
    };
}

void ExpectDefaultsStand(const FirebaseRemote& remote) {
    for (const auto& [live, def] : LiveAndDefaults(remote))
        EXPECT_EQ(live, def);
}

TEST(FirebaseRemote, LoopbackValuesReplaceTheDefaults) {
    engine::testing::World world;
    remote_test::LoopbackServer server;
    // Two of the twelve keys are answered, one as text and numbers, the other with a flag, a list
    // and a fraction. The other ten must fall back to their defaults.
    server.Answer(200, R"({"ApiInfor": {"VersionNewApp": "2.0.0", "LevelStartShowInter": 7},
                           "NativeBannerConfig": {"CanShow": true, "ListIdNativeBanner": ["a", "b"],
                                                  "AutoCollapseTime": 2.5}})");
    UseSource(server.Url());
    FirebaseRemote* remote = CreateRemote();
    // The reference turns false if its object is destroyed, which lets the test prove that the
    // first instance is the one that stays.
    engine::Ref<FirebaseRemote> live(remote);
    // Taken before any frame runs, so it is the default as built from the content, not something a
    // fetch could have changed.
    const std::string defaultSkins = RecordToJson(remote->skinConfigDF).dump();
    ASSERT_FALSE(remote->skinConfigDF.ListTotalSkin.empty()) << "defaults come from the content";
    // A second instance goes away without fetching again.
    CreateRemote();

    RunStartUp(world);
    ASSERT_TRUE(live);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseInitCompleted);
    EXPECT_TRUE(remote->IsFirebaseFetchCompleted);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
    // One request in total: the second instance sent none of its own.
    EXPECT_EQ(server.requests(), 1);

    EXPECT_EQ(remote->GetApiInfor().VersionNewApp, "2.0.0");
    EXPECT_EQ(remote->GetApiInfor().LevelStartShowInter, 7);
    EXPECT_TRUE(remote->GetNativeBannerConfig().CanShow);
    EXPECT_EQ(remote->GetNativeBannerConfig().ListIdNativeBanner, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(remote->GetNativeBannerConfig().AutoCollapseTime, 2.5f);
    // Keys the server does not hold read their registered defaults.
    EXPECT_EQ(RecordToJson(remote->GetSkinConfig()).dump(), defaultSkins);

    // Each line must appear exactly once, so a repeated fetch or a second pass over the keys would
    // fail here too. The text about the last fetch stops before the time, which differs from run
    // to run.
    EXPECT_EQ(world.log().Count(LogLevel::Info, "Tag Varnel log Fetch completed successfully!"), 1);
    EXPECT_EQ(
        world.log().Count(LogLevel::Info, "Tag Varnel log Remote data loaded and ready (last fetch time "),
        1);
    EXPECT_EQ(world.log().Count(LogLevel::Info, "Tag Varnel log  FirebaseRemote - key ApiInfor:{"), 1);
    world.ExpectNoErrors();
}

TEST(FirebaseRemote, FailedOrSilentServiceLeavesTheDefaultsAndStillRaisesTheFlags) {
    struct Case {
        const char* name;
        int status;
        bool isSilent;
        bool isDown;
        const char* statusLine;
    };
    // A refused connection, a silent server and status 500 share one status line; 429 alone is
    // reported as throttling, with a time that the expected text leaves out.
    for (const Case& c : {Case{"down", 200, false, true, "Fetch failed for unknown reason"},
                          Case{"silent", 200, true, false, "Fetch failed for unknown reason"},
                          Case{"http 500", 500, false, false, "Fetch failed for unknown reason"},
                          Case{"throttled", 429, false, false, "Fetch throttled until "}}) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        remote_test::LoopbackServer server;
        // The body is a valid configuration even for the error statuses. If it were read in spite
        // of the status, VersionNewApp would become "never" and the comparison with the defaults
        // would fail.
        server.Answer(c.status, R"({"ApiInfor": {"VersionNewApp": "never"}})");
        if (c.isSilent)
            server.SetSilent();
        UseSource(c.isDown ? remote_test::ClosedUrl() : server.Url());
        FirebaseRemote* remote = CreateRemote();

        RunStartUp(world);
        EXPECT_TRUE(FirebaseRemote::IsFirebaseInitCompleted);
        EXPECT_TRUE(remote->IsFirebaseFetchCompleted);
        EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
        ExpectDefaultsStand(*remote);
        // A failed fetch is logged as information, not as an error, which is why ExpectNoErrors
        // can still hold below.
        EXPECT_EQ(world.log().Count(LogLevel::Info, "Tag Varnel log Fetch encountered an error."), 1);
        EXPECT_EQ(world.log().Count(LogLevel::Info, std::string("Tag Varnel log ") + c.statusLine), 1);
        world.ExpectNoErrors();
        server.Stop();
    }
}

TEST(FirebaseRemote, EachKeyIsCheckedOnItsOwn) {
    engine::testing::World world;
    remote_test::LoopbackServer server;
    // In this raw string the backslashes reach the server as JSON escapes. ApiInfor is therefore a
    // string that itself contains JSON with line ends, and GameRemote is a string cut off inside
    // "false". The keys given as plain objects take the other accepted form.
    server.Answer(200, R"({
        "ApiInfor": "{\r\n  \"VersionNewApp\": \"3.1\",\r\n  \"InterstitialInterval\": 12\r\n}",
        "GameRemote": "{\"UseRevive\": fal",
        "DailyRewardConfig": {"dailyCoinDay1": "ten", "dailyCoinDay2": 2.5, "dailyCoinDay3": -4,
                              "dailyCoinDay4": 7},
        "SkinConfig": {"ListTotalSkin": [1, 2], "Cost": [1, -5], "ListAdsTarget": [1, "x"]},
        "StoreConfig": ""
    })");
    UseSource(server.Url());
    FirebaseRemote* remote = CreateRemote();
    const FirebaseRemote& r = *remote;

    RunStartUp(world);
    ASSERT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);

    // Carriage returns are dropped before parsing; members the object lacks
    // take their zero value, not the default's.
    EXPECT_EQ(r.apiInfor.VersionNewApp, "3.1");
    EXPECT_FLOAT_EQ(r.apiInfor.InterstitialInterval, 12.0f);
    // Guards the next line: if the default were false as well, a zeroed member could not be told
    // from a kept default.
    ASSERT_TRUE(r.apiInforDF.IsEnableDebug);
    EXPECT_FALSE(r.apiInfor.IsEnableDebug);
    EXPECT_EQ(r.apiInfor.LevelStartShowInter, 0);

    // Malformed and empty keys keep their records; the keys after them are read.
    EXPECT_EQ(RecordToJson(r.gameRemote).dump(), RecordToJson(r.gameRemoteDF).dump());
    EXPECT_EQ(RecordToJson(r.storeConfig).dump(), RecordToJson(r.storeConfigDF).dump());

    // Wrong kinds and negative amounts keep the default member, the rest is read.
    EXPECT_EQ(r.dailyRewardConfig.dailyCoinDay1, r.dailyRewardConfigDF.dailyCoinDay1);
    EXPECT_EQ(r.dailyRewardConfig.dailyCoinDay2, r.dailyRewardConfigDF.dailyCoinDay2);
    EXPECT_EQ(r.dailyRewardConfig.dailyCoinDay3, r.dailyRewardConfigDF.dailyCoinDay3);
    // Day 4 is read although three members before it were refused. Day 5 is missing from the
    // object, so it becomes 0 and does not keep its default.
    EXPECT_EQ(r.dailyRewardConfig.dailyCoinDay4, 7);
    EXPECT_EQ(r.dailyRewardConfig.dailyCoinDay5, 0);
    EXPECT_EQ(r.skinConfig.ListTotalSkin, (std::vector<int>{1, 2}));
    // A list is taken or refused as a whole: in [1, -5] the negative second entry also discards
    // the valid 1.
    EXPECT_EQ(r.skinConfig.Cost, r.skinConfigDF.Cost);
    EXPECT_EQ(r.skinConfig.ListAdsTarget, r.skinConfigDF.ListAdsTarget);
    // Missing from the object, so the list is emptied in the same way that day 5 became 0.
    EXPECT_TRUE(r.skinConfig.ListNormal.empty());

    for (const char* line : {"member 'dailyCoinDay1' of key 'DailyRewardConfig' has the wrong type",
                             "member 'dailyCoinDay2' of key 'DailyRewardConfig' has the wrong type",
                             "member 'dailyCoinDay3' of key 'DailyRewardConfig' is negative",
                             "member 'Cost' of key 'SkinConfig' is negative",
                             "member 'ListAdsTarget' of key 'SkinConfig' has the wrong type",
                             "key 'GameRemote' is not a JSON object", "key 'StoreConfig' has no value"}) {
        // Each refusal names its member and key, and is logged once as a warning, so the test can
        // still demand a log without errors.
        EXPECT_EQ(world.log().Count(LogLevel::Warning, line), 1) << line;
    }
    world.ExpectNoErrors();
}

TEST(FirebaseRemote, TimesOutOfRangeAndUnsafeLinksKeepThePreviousMember) {
    engine::testing::World world;
    remote_test::LoopbackServer server;
    // Each object mixes good and bad members. The 12 and the https link must get through, while
    // 1e30 is too large for a time, -3 is negative and a file link is not an accepted kind of
    // link.
    server.Answer(200, R"({
        "ApiInfor": {"InterstitialInterval": 12, "AppOpenInterval": 1e30, "TimeLoading": -3},
        "StoreConfig": {"GooglePlayLinkGame": "file:///etc/passwd", "AppStoreLinkGame": "https://example.org/x"}
    })");
    UseSource(server.Url());
    FirebaseRemote* remote = CreateRemote();
    const FirebaseRemote& r = *remote;

    RunStartUp(world);
    ASSERT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
    EXPECT_FLOAT_EQ(r.apiInfor.InterstitialInterval, 12.0f);
    // Nothing has replaced the defaults before this fetch, so the previous member is the default
    // one.
    EXPECT_FLOAT_EQ(r.apiInfor.AppOpenInterval, r.apiInforDF.AppOpenInterval);
    EXPECT_FLOAT_EQ(r.apiInfor.TimeLoading, r.apiInforDF.TimeLoading);
    EXPECT_EQ(r.storeConfig.GooglePlayLinkGame, r.storeConfigDF.GooglePlayLinkGame);
    EXPECT_EQ(r.storeConfig.AppStoreLinkGame, "https://example.org/x");
    for (const char* line :
         {"member 'AppOpenInterval' of key 'ApiInfor' is not a time",
          "member 'TimeLoading' of key 'ApiInfor' is not a time",
          "member 'GooglePlayLinkGame' of key 'StoreConfig' is not an http(s) or store link"}) {
        EXPECT_EQ(world.log().Count(LogLevel::Warning, line), 1) << line;
    }
    world.ExpectNoErrors();
}

TEST(FirebaseRemote, OtherPartsAddDefaultsOfTheirOwn) {
    engine::testing::World world;
    // A source file that does not exist supplies no values, so whatever GetValue returns below
    // comes from the registered defaults.
    UseSource(world.dataPath() + "/none.json");
    std::vector<std::string> keysSeen;
    FirebaseRemote::OnSetDefault.Add([&](Varnel::FirebaseService::RemoteDefaultsMap& defaults) {
        // Records what is in the map before the handler adds its own key, so the count below
        // covers just the built-in records.
        for (const auto& entry : defaults)
            keysSeen.push_back(entry.first);
        defaults["moregameInfor"] = R"({"listMoreGame":[]})";
    });
    FirebaseRemote* remote = CreateRemote();

    RunStartUp(world);
    // Twelve also shows that the handler ran once: a second call would have appended the keys
    // again.
    EXPECT_EQ(keysSeen.size(), 12u);
    EXPECT_EQ(services::RemoteConfigService::GetValue("moregameInfor"), R"({"listMoreGame":[]})");
    EXPECT_EQ(services::RemoteConfigService::GetValue("BannerConfig"), remote->CopyDefaultValue(8));
    // The twelve records take positions 0 to 11, so 12 is the first one outside. It gives an empty
    // text and one error, not a read past the end.
    EXPECT_EQ(remote->CopyDefaultValue(12), "");
    EXPECT_EQ(world.log().Count(LogLevel::Error, "no default record at position 12"), 1);
    world.AllowError("no default record at position 12");
    world.ExpectNoErrors();
}

TEST(FirebaseRemote, ServicesThatNeverAnswerReleaseTheWaitersAfterTheTimeOut) {
    engine::testing::World world;
    services::DependencyCheckSettings gate;
    // An hour is far beyond the start-up limit, so the services check cannot answer while the test
    // runs.
    gate.delaySec = 3600.0;
    services::DependencyCheck::Configure(gate);
    FirebaseRemote* remote = CreateRemote();

    // Stops one second before the limit, where the flag must still be down; the two seconds that
    // follow end one second after it.
    world.StepSeconds(FirebaseRemote::kStartUpTimeoutSec - 1.0);
    EXPECT_FALSE(FirebaseRemote::IsFirebaseGetDataCompleted);
    world.StepSeconds(2.0);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseInitCompleted);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
    // Giving up raises the flags without touching the records, so whoever waited on them finds
    // usable defaults.
    ExpectDefaultsStand(*remote);
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "the services gave no answer"), 1);
    world.ExpectNoErrors();
}

TEST(FirebaseRemote, FailedServicesCheckStillReadsEveryKey) {
    engine::testing::World world;
    services::DependencyCheckSettings gate;
    // Unlike the stalled check above, this one answers, but with a failure. The keys must still be
    // read and both flags raised, without waiting for the time limit: RunStartUp gives it 20
    // frames.
    gate.status = services::DependencyStatus::UnavailableUpdateRequired;
    services::DependencyCheck::Configure(gate);
    UseSource("");
    FirebaseRemote* remote = CreateRemote();

    RunStartUp(world);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseInitCompleted);
    EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
    ExpectDefaultsStand(*remote);
    world.ExpectNoErrors();
}

} // namespace
