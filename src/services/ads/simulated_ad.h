#pragma once

#include "services/ads/ad_simulation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

// One paid impression, as ad networks report it.
struct PaidValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    int precision = 0;
};

// What an on-screen ad offers its overlay.
class AdViewModel {
public:
    virtual ~AdViewModel() = default;
    // Seconds until the close button shows (0 once it does).
    virtual double SecondsLeft() const = 0;
    virtual bool IsRewardEarned() const = 0;
    virtual void OnCloseClicked() = 0;
    virtual void OnAdClicked() = 0;
};

// What one show of a full-screen ad raises, each on a later frame.
struct FullScreenEvents {
    std::function<void()> onOpened;
    std::function<void()> onImpression;
    std::function<void(PaidValue)> onPaid;
    std::function<void()> onClicked;
    std::function<void()> onEarned;
    std::function<void()> onClosed;
    std::function<void(std::string)> onShowFailed;
};

// A loaded full-screen ad (interstitial, rewarded, app-open) of the simulated
// networks. It can be shown once, until it expires; on show it draws its
// overlay and raises opened, impression and paid, then (rewarded) earned when
// the countdown ends, and closed when the player closes it or, with nobody at
// the controls, at the format's duration. Destroy withdraws everything still
// to come, overlay included. Main thread.
class SimulatedAd : public AdViewModel, public std::enable_shared_from_this<SimulatedAd> {
public:
    using LoadDone = std::function<void(std::shared_ptr<SimulatedAd> ad, std::string error)>;

    // Answers on a later frame: an ad, or none and the reason ("No fill").
    static std::uint64_t Load(AdFormat format, std::string adUnitId, LoadDone done);

    AdFormat format() const { return adFormat; }
    const std::string& adUnitId() const { return unitId; }
    // The network that filled it, as the SDK reports it.
    const std::string& networkName() const { return network; }
    bool IsExpired() const;
    bool CanShow() const;
    bool isShowing() const { return isOnScreen; }
    // Its show has raised its last event (closed, a late earned, or show failed).
    bool isFinished() const { return isDone; }

    void Show(FullScreenEvents events, std::string title);
    void Destroy();

    double SecondsLeft() const override;
    bool IsRewardEarned() const override { return isEarned; }
    void OnCloseClicked() override;
    void OnAdClicked() override;

    SimulatedAd(AdFormat format, std::string adUnitId);
    ~SimulatedAd() override;

private:
    void Later(double delaySec, std::function<void(SimulatedAd&)> work);
    void EndCountdown();
    void CloseNow();

    AdFormat adFormat;
    std::string unitId;
    std::string network = "SimulatedNetwork";
    double loadedAtSec = 0.0;
    double shownAtSec = 0.0;
    bool isShown = false;
    bool isOnScreen = false;
    bool isCountdownOver = false;
    bool isEarned = false;
    bool isDestroyed = false;
    bool isDone = false;
    FullScreenEvents listeners;
    std::vector<std::uint64_t> scheduled;
    std::uint64_t overlayId = 0;
};

// Paid value of one impression of the format, from the settings.
PaidValue ImpressionValue(AdFormat format);

} // namespace services
