/*
 * Checks how the prompt panels react to network state and to a remotely configured version, plus
 * the URL filter behind the store button. PromptWorld builds the canvas inside a test world and
 * feeds it a network state that the test can change at any time. A test changes an input, steps
 * frames or presses a button, then reads whether the panel is active. The update panel has a
 * longer path: a JSON file goes through the remote configuration service into FirebaseRemote, and
 * the panel reacts once its completed flag is up.
 */
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object_world.h"
#include "engine/render/image_resources.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "services/remote_config/remote_config_service.h"

#include "game/prompts/check_version_popup.h"
#include "game/prompts/internet_checker.h"
#include "game/prompts/prompts.h"
#include "game/remote/firebase_remote.h"
#include "toolkit/general/network_reachability.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using Varnel::NetworkReachability;
using Varnel::FirebaseService::FirebaseRemote;

TEST(CheckVersionPopup, IsNewVersionComparesPartByPart) {
    // Parts compare as numbers, not as text: "1.10" beats "1.9" because 10 is more than 9, while a
    // text comparison would say the reverse. "1.2" to "1.2.1" counts as newer, but "1.2.0" to
    // "1.2" does not.
    struct Case {
        const char* current;
        const char* next;
        bool isNew;
    };
    for (const Case& c : {
             Case{"1.2", "1.2.1", true},
             Case{"1.9.9", "2.0", true},
             Case{"1.2.0", "1.2", false},
             Case{"1.10", "1.9", false},
             Case{"1.9", "1.10", true},
             Case{"3.4.5", "3.4.5", false},
             Case{"2.0", "1.9.9", false},
             // Texts that do not parse never prompt, in either place.
             Case{"1.2", "1.a", false},
             Case{"1.a", "9.0", false},
             Case{"1.2", "", false},
             Case{"", "1.0", false},
             Case{"1.2", "1..3", false},
             Case{"1.2", "1.3.", false},
             Case{"1.2", "-2.0", false},
             Case{"1.2", " 2.0", false},
             Case{"1.2", "99999999999999999999999.0", false},
         }) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.next);
        EXPECT_EQ(CheckVersionPopup::IsNewVersion(c.current, c.next), c.isNew);
    }
}

// The prompts' canvas over an empty scene, with the network as the test says.
struct PromptWorld {
    PromptWorld() {
        engine::UISystem::Install();
        engine::RegisterImageLoaders();
        // The lambda captures this, so a later change to reachability reaches the checker without
        // setting the source again. The object must therefore stay at its address while the source
        // is in use.
        Varnel::NetworkStatus::SetSource([this] { return reachability; });
        root = Prompts::Create();
    }
    engine::GameObject* Panel(const std::string& name) const {
        return root->transform()->Find(name)->gameObject();
    }
    engine::Button* ButtonOf(const std::string& name) const {
        return Panel(name)->transform()->Find("Card/Button")->gameObject()->GetComponent<engine::Button>();
    }

    // Declared first so that it exists before the constructor body installs the UI into it, and is
    // destroyed after the other members.
    engine::testing::World world;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::GameObject* root = nullptr;
};

TEST(InternetChecker, PanelFollowsTheNetworkAndGivesTheTimeScaleBack) {
    PromptWorld prompts;
    prompts.world.Step();
    engine::GameObject* panel = prompts.Panel("NoInternetPanel");
    EXPECT_FALSE(panel->activeSelf());

    // 0.4 differs from both the normal 1 and the stopped 0, so the check after reconnecting can
    // tell which value was restored.
    engine::Time::SetTimeScale(0.4f);
    prompts.reachability = NetworkReachability::NotReachable;
    prompts.world.Step();
    EXPECT_TRUE(panel->activeSelf()) << "shown within one frame of going offline";

    // Something stops the game under the panel; a retry while still offline changes nothing.
    engine::Time::SetTimeScale(0.0f);
    prompts.ButtonOf("NoInternetPanel")->onClick.Invoke();
    prompts.world.Step();
    EXPECT_TRUE(panel->activeSelf());

    prompts.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    prompts.ButtonOf("NoInternetPanel")->onClick.Invoke();
    // No frame runs between the press and this check: a retry that finds a network must close the
    // panel at once.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.4f) << "the time scale from when the panel opened";
    // Further frames prove that the per-frame check does not open the panel again.
    prompts.world.Step(5);
    EXPECT_FALSE(panel->activeSelf());
    prompts.world.ExpectNoErrors();
}

TEST(InternetChecker, ShowsOnReturnToTheForegroundWhenOffline) {
    PromptWorld prompts;
    prompts.world.Step();
    engine::GameObject* panel = prompts.Panel("NoInternetPanel");
    prompts.reachability = NetworkReachability::NotReachable;
    // No frame has run since: only the return to the foreground can show it.
    engine::ObjectWorld::BroadcastApplicationPause(false);
    EXPECT_TRUE(panel->activeSelf());
}

TEST(CheckVersionPopup, ShowsTheUpdatePanelOnceTheRemoteVersionIsNewer) {
    struct Case {
        const char* remoteVersion;
        bool isShown;
    };
    for (const Case& c : {Case{"99.0", true}, Case{"0.0.1", false}, Case{"1.a", false}}) {
        SCOPED_TRACE(c.remoteVersion);
        PromptWorld prompts;
        const std::string source = prompts.world.dataPath() + "/remote.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the service is pointed at it.
        std::ofstream(source) << R"({"ApiInfor": {"VersionNewApp": ")" << c.remoteVersion << R"("}})";
        services::RemoteConfigSettings settings;
        settings.source = source;
        services::RemoteConfigService::Configure(settings);
        engine::GameObject::Create("Remote")->AddComponent<FirebaseRemote>();

        engine::GameObject* panel = prompts.Panel("UpdatePanel");
        prompts.world.Step();
        EXPECT_FALSE(panel->activeSelf()) << "hidden until the remote values are read";
        // The fetch ends on a worker, so each round waits for it and then runs a frame to hand the
        // result over. The limit of 30 turns a flag that never rises into a failed assertion, not
        // a hang.
        for (int i = 0; i < 30 && !FirebaseRemote::IsFirebaseGetDataCompleted; ++i) {
            services::RemoteConfigService::WaitForPendingWork();
            prompts.world.Step();
        }
        ASSERT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
        // One more frame lets the prompt see the flag, whichever of the two updates first.
        prompts.world.Step();
        EXPECT_EQ(panel->activeSelf(), c.isShown);
        if (c.isShown) {
            prompts.ButtonOf("UpdatePanel")->onClick.Invoke();
            EXPECT_TRUE(prompts.world.log().Contains(std::string("open URL ") + Prompts::kStoreUrl));
        }
        prompts.world.ExpectNoErrors();
    }
}

TEST(Application, OpenUrlRefusesAnythingButPlainWebAddresses) {
    engine::testing::World world;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                            "https://a.example/ x", "-https://a.example", ""}) {
        SCOPED_TRACE(url);
        // Each refusal logs an error, which has to be allowed before the call that causes it.
        world.AllowError("refused to open");
        EXPECT_FALSE(engine::Application::OpenURL(url));
    }
    EXPECT_TRUE(engine::Application::OpenURL("https://a.example/page?q=1"));
}

} // namespace
