/*
 * Keeps a strip on screen exactly while an ad is in hand and the caller wants it shown. Load's
 * answer, Show and Hide each change one of these conditions and call Refresh, which compares them
 * with the overlay and acts on a difference, so Show may come before or after Load. A non-zero
 * overlayId is what counts as visible. Scheduled work holds the banner weakly, so a shared_ptr
 * must own it, and Destroy is final.
 */
#include "services/ads/simulated_banner.h"

#include "services/ads/ad_overlay.h"

namespace services {

SimulatedBanner::SimulatedBanner(bool isCollapsible, std::string adUnitId, bool isTop)
    : format(isCollapsible ? AdFormat::CollapsibleBanner : AdFormat::Banner), unitId(std::move(adUnitId)),
      top(isTop) {}

SimulatedBanner::~SimulatedBanner() {
    Destroy();
}

void SimulatedBanner::Later(double delaySec, std::function<void(SimulatedBanner&)> work) {
    std::weak_ptr<SimulatedBanner> weak = weak_from_this();
    scheduled.push_back(AdSimulation::Schedule(delaySec, [weak, work = std::move(work)] {
        if (std::shared_ptr<SimulatedBanner> banner = weak.lock(); banner && !banner->isDestroyed) {
            work(*banner);
        }
    }));
}

void SimulatedBanner::Load() {
    if (isDestroyed) {
        return;
    }
    // A new load replaces one still waiting, so only the latest request answers.
    AdSimulation::Cancel(loadId);
    const AdFormatSettings& f = AdSimulation::settings().format(format);
    const bool fills = AdSimulation::DrawFill(format, unitId);
    std::weak_ptr<SimulatedBanner> weak = weak_from_this();
    loadId = AdSimulation::Schedule(f.loadLatencySec, [weak, fills] {
        std::shared_ptr<SimulatedBanner> banner = weak.lock();
        if (!banner || banner->isDestroyed) {
            return;
        }
        banner->loadId = 0;
        // A failed load leaves hasAd alone, so an ad from an earlier load stays up.
        if (!fills) {
            if (banner->events.onLoadFailed) {
                banner->events.onLoadFailed("No fill");
            }
            return;
        }
        banner->hasAd = true;
        banner->isImpressionDue = true;
        banner->hasExpanded = false;
        if (banner->events.onLoaded) {
            banner->events.onLoaded();
        }
        // Comes after onLoaded, so the loaded event precedes the impression, and a Hide or Destroy
        // made by its handler is respected.
        banner->Refresh();
    });
}

void SimulatedBanner::Show() {
    isWanted = true;
    Refresh();
}

void SimulatedBanner::Hide() {
    isWanted = false;
    Refresh();
}

void SimulatedBanner::Refresh() {
    if (isDestroyed) {
        return;
    }
    const bool shouldShow = hasAd && isWanted;
    // Makes repeated calls harmless: a second Show neither adds an overlay nor raises events.
    if (shouldShow == isVisible()) {
        return;
    }
    if (!shouldShow) {
        AdOverlay::Remove(overlayId);
        overlayId = 0;
        expanded = false;
        return;
    }
    const bool isCollapsible = format == AdFormat::CollapsibleBanner;
    // Expands once per load: hidden and shown again, the same ad comes back as the small strip.
    expanded = isCollapsible && !hasExpanded;
    overlayId = AdOverlay::ShowBanner(isCollapsible ? "Collapsible Banner Ad" : "Banner Ad", top, expanded,
                                      weak_from_this());
    if (expanded) {
        hasExpanded = true;
        Later(0.0, [](SimulatedBanner& b) {
            if (b.events.onExpanded) {
                b.events.onExpanded();
            }
        });
        if (!AdSimulation::settings().isInteractive) {
            Later(AdSimulation::settings().format(format).durationSec,
                  [](SimulatedBanner& b) { b.Collapse(); });
        }
    }
    if (isImpressionDue) {
        // Cleared now and not when the event runs, so a quick hide and show in between cannot
        // queue a second impression.
        isImpressionDue = false;
        Later(0.0, [](SimulatedBanner& b) {
            if (b.events.onImpression) {
                b.events.onImpression();
            }
            if (b.events.onPaid) {
                b.events.onPaid(ImpressionValue(b.format));
            }
        });
    }
}

void SimulatedBanner::Collapse() {
    // The timer may fire after the player has already collapsed or hidden the banner.
    if (!expanded || !isVisible()) {
        return;
    }
    expanded = false;
    AdOverlay::Remove(overlayId);
    // The id is replaced without passing through 0, so the banner counts as visible throughout the
    // swap.
    overlayId = AdOverlay::ShowBanner("Collapsible Banner Ad", top, false, weak_from_this());
    Later(0.0, [](SimulatedBanner& b) {
        if (b.events.onCollapsed) {
            b.events.onCollapsed();
        }
    });
}

void SimulatedBanner::OnCloseClicked() {
    Collapse();
}

void SimulatedBanner::OnAdClicked() {
    Later(0.0, [](SimulatedBanner& b) {
        if (b.events.onClicked) {
            b.events.onClicked();
        }
    });
}

void SimulatedBanner::Destroy() {
    // The destructor calls this as well, so a second call has to do nothing.
    if (isDestroyed) {
        return;
    }
    isDestroyed = true;
    AdSimulation::Cancel(loadId);
    for (std::uint64_t id : scheduled) {
        AdSimulation::Cancel(id);
    }
    scheduled.clear();
    if (overlayId != 0) {
        AdOverlay::Remove(overlayId);
        overlayId = 0;
    }
    hasAd = false;
}

} // namespace services
