/*
 * Plays the part of the ad services' timing and chance. Schedule queues work with a due time, and
 * Pump, run in the PreUpdate phase of every frame, takes out what is due and calls it. Chance
 * comes from one seeded generator, so the same seed and the same sequence of draws give the same
 * outcomes. Settings are replaced as a whole through Configure; the file reader fills a separate
 * copy and hands it over only after every check has passed.
 */
#include "services/ads/ad_simulation.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/loop/player_loop.h"
#include "engine/time/time.h"
#include "services/lifetime/services_state.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <random>

namespace services {
namespace {

// An entry is ripe only when both conditions hold: dueSec has been reached and the current frame
// is later than afterFrame.
struct Pending {
    std::uint64_t id = 0;
    double dueSec = 0.0;
    int afterFrame = 0;
    std::function<void()> work;
};

struct SimulationState {
    std::mutex mutex; // guards pending and nextId: Schedule may come from any thread
    std::vector<Pending> pending;
    std::uint64_t nextId = 1;
    AdSimulationSettings settings;
    std::mt19937 random{1};
};

// Leaked on purpose: ads alive at exit cancel their answers from their destructors.
SimulationState& State() {
    static auto* state = new SimulationState();
    return *state;
}

// The static initialiser runs once per process, so Pump is registered a single time however often
// this is called. Schedule calls it before queueing, so queued work always has a pump to run it.
void EnsureWired() {
    static const bool wired = [] {
        engine::PlayerLoop::AddSystem(engine::LoopPhase::PreUpdate, "AdSimulation",
                                      [] { AdSimulation::Pump(); });
        return true;
    }();
    (void)wired;
}

using Json = nlohmann::json;

// Reads one member when present; a wrong type or range is an error.
template <class T>
bool Take(const Json& object, const char* name, T& field, const std::string& where, std::string* error) {
    // True means "no error", not "found": an absent member leaves the field at the value it had,
    // which is how defaults and the "all" values survive.
    auto it = object.find(name);
    if (it == object.end()) {
        return true;
    }
    try {
        // bool has to be tested first because it also counts as arithmetic; in the next branch
        // true and false would be refused for not being numbers.
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) {
                throw std::invalid_argument("expected true or false");
            }
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!it->is_number()) {
                throw std::invalid_argument("expected a number");
            }
            // Checked before the conversion, so a number the field cannot hold is reported rather
            // than silently altered.
            if (!engine::NumberFits<T>(*it)) {
                throw std::out_of_range("out of range");
            }
        } else if (!it->is_string()) {
            throw std::invalid_argument("expected text");
        }
        field = it->template get<T>();
        return true;
    } catch (const std::exception& e) {
        *error = fmt::format("{}{}: {}", where, name, e.what());
        return false;
    }
}

// A misspelt key such as "filRate" fails the whole read here; Take alone would treat the real
// setting as absent and keep its default.
bool RejectUnknown(const Json& object, std::initializer_list<const char*> known, const std::string& where,
                   std::string* error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
            *error = fmt::format("{}{}: unknown setting", where, it.key());
            return false;
        }
    }
    return true;
}

bool InUnitRange(double value, const std::string& what, std::string* error) {
    if (value >= 0.0 && value <= 1.0) {
        return true;
    }
    *error = fmt::format("{}: expected a value from 0 to 1", what);
    return false;
}

// Writes into f as it goes, so f may be half updated when this returns false. The caller then has
// to discard the settings, as ConfigureFromFile does.
bool ReadFormat(const Json& object, AdFormatSettings& f, const std::string& where, std::string* error) {
    if (!object.is_object()) {
        *error = fmt::format("{}: expected an object", where);
        return false;
    }
    // The chain stops at the first failure, so error describes that one and is not overwritten by
    // later members.
    const bool read =
        RejectUnknown(object,
                      {"fillRate", "loadLatencySec", "showFailRate", "countdownSec", "durationSec", "earned",
                       "earnedAfterClose", "expirySec", "revenue", "currency", "precision"},
                      where + ".", error) &&
        Take(object, "fillRate", f.fillRate, where + ".", error) &&
        Take(object, "loadLatencySec", f.loadLatencySec, where + ".", error) &&
        Take(object, "showFailRate", f.showFailRate, where + ".", error) &&
        Take(object, "countdownSec", f.countdownSec, where + ".", error) &&
        Take(object, "durationSec", f.durationSec, where + ".", error) &&
        Take(object, "earned", f.isEarned, where + ".", error) &&
        Take(object, "earnedAfterClose", f.isEarnedAfterClose, where + ".", error) &&
        Take(object, "expirySec", f.expirySec, where + ".", error) &&
        Take(object, "revenue", f.revenue, where + ".", error) &&
        Take(object, "currency", f.currency, where + ".", error) &&
        Take(object, "precision", f.precision, where + ".", error);
    if (!read) {
        return false;
    }
    if (!InUnitRange(f.fillRate, where + ".fillRate", error) ||
        !InUnitRange(f.showFailRate, where + ".showFailRate", error)) {
        return false;
    }
    if (f.loadLatencySec < 0 || f.countdownSec < 0 || f.durationSec < 0 || f.expirySec < 0 || f.revenue < 0) {
        *error = fmt::format("{}: times and revenue cannot be negative", where);
        return false;
    }
    // Keeps the duration at least as long as the countdown: 10 with a countdown of 30 becomes 30.
    // The raised value is stored, so if "all" gave those numbers and a format's own object sets
    // only countdownSec to 5, that format's duration stays 30.
    f.durationSec = std::max(f.durationSec, f.countdownSec);
    return true;
}

} // namespace

// These strings are also the keys accepted under "formats" in the settings file, so renaming one
// changes the file format. The last return covers a value outside the enum.
const char* AdFormatKey(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::CollapsibleBanner:
        return "collapsible";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::AppOpen:
        return "app_open";
    }
    return "banner";
}

void AdSimulation::Configure(AdSimulationSettings settings) {
    EnsureWired();
    SimulationState& state = State();
    std::lock_guard lock(state.mutex);
    // The seed is read before the settings are moved away. Configuring again with the same seed
    // restarts the same random sequence; work already queued stays queued.
    state.random.seed(settings.seed);
    state.settings = std::move(settings);
}

bool AdSimulation::ConfigureFromFile(const std::string& path, std::string* error) {
    std::string reason;
    const std::optional<std::string> text = engine::ReadFileBytes(path, &reason);
    if (!text) {
        *error = fmt::format("cannot read '{}' ({})", path, reason);
        return false;
    }
    // Text that yields no JSON value becomes a null value, which the object test below rejects
    // with the same message as a list or a bare number.
    const Json root = engine::ParseJsonText(*text).value_or(Json());
    if (!root.is_object()) {
        *error = fmt::format("'{}' is not a JSON object", path);
        return false;
    }
    // Everything is read into this local copy, so a failure at any point leaves the active
    // settings untouched.
    AdSimulationSettings s;
    const std::string where = path + ": ";
    if (!RejectUnknown(root,
                       {"seed", "noAds", "adNetworkInitialises", "mediationInitialises", "initLatencySec",
                        "consentRequired", "consentFailing", "failingAdUnits", "formats"},
                       where, error) ||
        !Take(root, "seed", s.seed, where, error) || !Take(root, "noAds", s.isNoAds, where, error) ||
        !Take(root, "adNetworkInitialises", s.isAdNetworkInitialising, where, error) ||
        !Take(root, "mediationInitialises", s.isMediationInitialising, where, error) ||
        !Take(root, "initLatencySec", s.initLatencySec, where, error) ||
        !Take(root, "consentRequired", s.isConsentRequired, where, error) ||
        !Take(root, "consentFailing", s.isConsentFailing, where, error)) {
        return false;
    }
    // Optional, like the other members; an empty list is accepted, and an id listed twice has no
    // further effect.
    if (auto it = root.find("failingAdUnits"); it != root.end()) {
        if (!it->is_array()) {
            *error = fmt::format("{}failingAdUnits: expected a list of ad unit ids", where);
            return false;
        }
        for (const Json& id : *it) {
            if (!id.is_string()) {
                *error = fmt::format("{}failingAdUnits: expected a list of ad unit ids", where);
                return false;
            }
            s.failingAdUnitIds.insert(id.get<std::string>());
        }
    }
    if (auto it = root.find("formats"); it != root.end()) {
        if (!it->is_object()) {
            *error = fmt::format("{}formats: expected an object", where);
            return false;
        }
        // "all" applies to every format first; a format's own object then overrides it.
        if (auto all = it->find("all"); all != it->end()) {
            for (AdFormatSettings& f : s.formats) {
                if (!ReadFormat(*all, f, where + "formats.all", error)) {
                    return false;
                }
            }
        }
        // This second pass starts from whatever "all" left in each format, so an own object needs
        // to name only the members that differ.
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            if (entry.key() == "all") {
                continue;
            }
            bool isKnown = false;
            // The index serves both as enum value and as position in formats, so the enum has to
            // stay numbered from 0 without gaps, in step with kAdFormatCount.
            for (int i = 0; i < kAdFormatCount; ++i) {
                if (entry.key() == AdFormatKey(static_cast<AdFormat>(i))) {
                    isKnown = true;
                    if (!ReadFormat(entry.value(), s.formats[i], where + "formats." + entry.key(), error)) {
                        return false;
                    }
                }
            }
            if (!isKnown) {
                *error = fmt::format("{}formats.{}: unknown ad format", where, entry.key());
                return false;
            }
        }
    }
    // Interactivity is not a file setting, so the current value is carried over. Ads already
    // switched off stay off: "noAds": false in the file cannot turn them back on.
    s.isInteractive = settings().isInteractive;
    s.isNoAds = s.isNoAds || settings().isNoAds;
    Configure(std::move(s));
    return true;
}

bool AdSimulation::DrawFill(AdFormat format, const std::string& adUnitId) {
    const AdSimulationSettings& s = settings();
    // The roll comes last, so a request refused for another reason uses up no random number and
    // does not shift later draws. Rolls lie from 0 up to but not including 1, so a fill rate of 0
    // never fills and 1 always passes this test.
    return !s.isNoAds && !adUnitId.empty() && !s.failingAdUnitIds.contains(adUnitId) &&
           Roll() < s.format(format).fillRate;
}

// Returns a reference to the live settings, not a snapshot; a later Configure or setter shows
// through it.
const AdSimulationSettings& AdSimulation::settings() {
    return State().settings;
}

void AdSimulation::SetNoAds(bool isNoAds) {
    EnsureWired();
    State().settings.isNoAds = isNoAds;
}

void AdSimulation::SetInteractive(bool isInteractive) {
    EnsureWired();
    State().settings.isInteractive = isInteractive;
}

// The returned id is what Cancel takes. A negative delay counts as zero.
std::uint64_t AdSimulation::Schedule(double delaySec, std::function<void()> work) {
    EnsureWired();
    SimulationState& state = State();
    std::lock_guard lock(state.mutex);
    const std::uint64_t id = state.nextId++;
    // Recording the current frame rules out an answer within the same frame: work scheduled with
    // no delay in frame 10 runs in frame 11 at the earliest, so a caller can finish its own setup
    // first.
    state.pending.push_back(
        {id, Now() + std::max(0.0, delaySec), engine::Time::frameCount(), std::move(work)});
    return id;
}

// Affects only work still in the queue; an unknown id, or one Pump has already taken out, changes
// nothing.
void AdSimulation::Cancel(std::uint64_t id) {
    SimulationState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.pending, [id](const Pending& p) { return p.id == id; });
}

int AdSimulation::PendingCount() {
    SimulationState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<int>(state.pending.size());
}

double AdSimulation::Roll() {
    SimulationState& state = State();
    // Each draw advances the generator, so the lock covers the draw as well as the access.
    std::lock_guard lock(state.mutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(state.random);
}

// Schedule and Pump both read time here; due times are comparable only while the two share one
// clock.
double AdSimulation::Now() {
    return engine::Time::unscaledTimeAsDouble();
}

void AdSimulation::Pump() {
    SimulationState& state = State();
    const double now = Now();
    const int frame = engine::Time::frameCount();
    std::vector<Pending> due;
    {
        // The lock covers only the extraction. The work runs after it is released, because it may
        // call Schedule or Cancel, which take the same non-recursive mutex and would deadlock.
        std::lock_guard lock(state.mutex);
        // Moves ripe entries to the back and keeps the rest in front. The stable form preserves
        // scheduling order in both groups, which the sort below relies on for equal due times.
        auto split = std::stable_partition(state.pending.begin(), state.pending.end(), [&](const Pending& p) {
            return !(p.afterFrame < frame && p.dueSec <= now);
        });
        std::move(split, state.pending.end(), std::back_inserter(due));
        state.pending.erase(split, state.pending.end());
    }
    // In time order, then in scheduling order, as a network's answers would arrive.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.dueSec < b.dueSec; });
    // With entries due at 1.2 and 1.0 both taken at 1.5, the one due at 1.0 runs first. Work
    // scheduled from inside this loop carries the current frame number and so waits for a later
    // Pump.
    for (Pending& p : due) {
        engine::CallGuarded("AdSimulation", "an ad service answer", p.work);
    }
}

} // namespace services

// Drops queued work without running it and returns to the default settings, then reseeds from
// those, so the order of the last two lines matters. nextId is left alone: an id handed out before
// the reset can never cancel work scheduled after it.
void services_state::ResetAdSimulation() {
    services::SimulationState& state = services::State();
    std::lock_guard lock(state.mutex);
    state.pending.clear();
    state.settings = {};
    state.random.seed(state.settings.seed);
}
