#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace services {

// The ad formats the simulated ad services serve.
enum class AdFormat { Banner, CollapsibleBanner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 5;
// "banner", "collapsible", "interstitial", "rewarded", "app_open": the keys of
// the settings file.
const char* AdFormatKey(AdFormat format);

// How the simulated network behaves for one format.
struct AdFormatSettings {
    // Share of loads that fill, 0 to 1.
    double fillRate = 1.0;
    // Unscaled seconds from a load request to its answer.
    double loadLatencySec = 0.5;
    // Share of shows that fail, 0 to 1.
    double showFailRate = 0.0;
    // A full-screen ad's close button appears after countdownSec; without a
    // player at the controls the ad closes by itself at durationSec. A
    // collapsible banner collapses by itself at durationSec.
    double countdownSec = 5.0;
    double durationSec = 6.0;
    // Rewarded: whether watching to the end earns the reward, and whether the
    // "earned" event comes after the close (as some networks send it).
    bool isEarned = true;
    bool isEarnedAfterClose = false;
    // Unscaled seconds a loaded ad stays showable; 0 never expires.
    double expirySec = 4.0 * 3600.0;
    // What one impression pays, in currency units.
    double revenue = 0.002;
    std::string currency = "USD";
    // The paid value's precision: 0 unknown, 1 estimated, 2 publisher provided, 3 precise.
    int precision = 1;
};

struct AdSimulationSettings {
    std::uint32_t seed = 1;
    // Every load answers "no fill".
    bool isNoAds = false;
    // Loads of these ad unit ids always answer "no fill", so that a manager's
    // move to its next id can be seen.
    std::set<std::string> failingAdUnitIds;
    // Whether each SDK reports its initialisation, and how late.
    bool isAdNetworkInitialising = true;
    bool isMediationInitialising = true;
    double initLatencySec = 0.2;
    // The consent form: required on the first start (until answered once),
    // and whether the consent service fails its update.
    bool isConsentRequired = false;
    bool isConsentFailing = false;
    // A player is at the controls: full-screen ads wait for their close
    // button instead of closing by themselves.
    bool isInteractive = false;
    std::array<AdFormatSettings, kAdFormatCount> formats;

    AdFormatSettings& format(AdFormat f) { return formats[static_cast<int>(f)]; }
    const AdFormatSettings& format(AdFormat f) const { return formats[static_cast<int>(f)]; }
};

// The shared heart of the simulated ad network and mediation SDKs: their
// settings, their random draws and their clock. Every answer an SDK gives is
// scheduled here and runs on the main thread on a later frame than the one
// that asked, once its unscaled delay has passed. Schedule may be called
// from any thread (a result "arriving" from a network thread is handed to
// the main thread this way). Reset with the object world.
class AdSimulation {
public:
    static void Configure(AdSimulationSettings settings);
    // Reads a settings file (see README "Ad settings"). False with a message in
    // *error when it is missing, does not parse or holds a wrong value; the
    // settings are then unchanged.
    static bool ConfigureFromFile(const std::string& path, std::string* error);
    static const AdSimulationSettings& settings();
    static void SetNoAds(bool isNoAds);
    static void SetInteractive(bool isInteractive);
    // Whether a load of the ad unit id fills, drawn now.
    static bool DrawFill(AdFormat format, const std::string& adUnitId);

    // Runs work after delaySec of unscaled time, on a later frame. Returns an
    // id for Cancel.
    static std::uint64_t Schedule(double delaySec, std::function<void()> work);
    static void Cancel(std::uint64_t id);
    static int PendingCount();
    // A uniform draw in [0, 1) from the seeded generator.
    static double Roll();
    // Unscaled seconds now, the clock of latencies, durations and expiry.
    static double Now();

    // Frame loop: runs the work whose time has come.
    static void Pump();
};

} // namespace services
