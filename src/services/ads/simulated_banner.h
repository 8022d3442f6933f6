#pragma once

#include "services/ads/simulated_ad.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

struct BannerEvents {
    std::function<void()> onLoaded;
    std::function<void(std::string)> onLoadFailed;
    // Visible on screen after a load (once per load), with its paid value.
    std::function<void()> onImpression;
    std::function<void(PaidValue)> onPaid;
    std::function<void()> onClicked;
    // A collapsible banner opened expanded, and was collapsed.
    std::function<void()> onExpanded;
    std::function<void()> onCollapsed;
};

// A banner of the simulated networks: a strip at the top or bottom of the
// screen while it is loaded and wanted. A collapsible banner first shows
// expanded, and collapses at the player's click or, with nobody at the
// controls, after the format's duration. Events come on later frames; none
// after Destroy. Main thread.
class SimulatedBanner : public AdViewModel, public std::enable_shared_from_this<SimulatedBanner> {
public:
    SimulatedBanner(bool isCollapsible, std::string adUnitId, bool isTop);
    ~SimulatedBanner() override;

    BannerEvents events;

    void Load();
    void Show();
    void Hide();
    void Destroy();

    bool isLoaded() const { return hasAd; }
    bool isVisible() const { return overlayId != 0; }
    bool isExpanded() const { return expanded; }
    // The ad in hand has been on screen already (its impression is spent).
    bool hasMadeImpression() const { return hasAd && !isImpressionDue; }
    bool isTop() const { return top; }
    const std::string& adUnitId() const { return unitId; }
    const std::string& networkName() const { return network; }

    double SecondsLeft() const override { return 0.0; }
    bool IsRewardEarned() const override { return false; }
    void OnCloseClicked() override;
    void OnAdClicked() override;

private:
    void Later(double delaySec, std::function<void(SimulatedBanner&)> work);
    void Refresh();
    void Collapse();

    AdFormat format;
    std::string unitId;
    std::string network = "SimulatedNetwork";
    bool top = false;
    bool hasAd = false;
    bool isWanted = false;
    bool isImpressionDue = false;
    bool expanded = false;
    bool hasExpanded = false;
    bool isDestroyed = false;
    std::uint64_t loadId = 0;
    std::uint64_t overlayId = 0;
    std::vector<std::uint64_t> scheduled;
};

} // namespace services
