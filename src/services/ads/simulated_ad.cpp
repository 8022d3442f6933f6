/*
 * Plays the life of a full-screen ad as a chain of scheduled steps: a load answers after its
 * latency, and a show puts up an overlay and queues the events that follow. The steps of a show go
 * through Later, which holds the ad weakly and records each id so that Destroy or the destructor
 * can withdraw it. The ad must therefore be owned by a shared_ptr, and its owner must keep it
 * until isFinished. The overlay sends the player's clicks back through OnCloseClicked and
 * OnAdClicked.
 */
#include "services/ads/simulated_ad.h"

#include "services/ads/ad_overlay.h"

#include <cmath>

namespace services {

PaidValue ImpressionValue(AdFormat format) {
    const AdFormatSettings& f = AdSimulation::settings().format(format);
    // Rounded rather than cut off, since a product of doubles can land just under the whole
    // number: 0.002 gives 2000 micros.
    return PaidValue{static_cast<std::int64_t>(std::llround(f.revenue * 1'000'000.0)), f.currency,
                     f.precision};
}

SimulatedAd::SimulatedAd(AdFormat format, std::string adUnitId)
    : adFormat(format), unitId(std::move(adUnitId)), loadedAtSec(AdSimulation::Now()) {}

SimulatedAd::~SimulatedAd() {
    for (std::uint64_t id : scheduled) {
        AdSimulation::Cancel(id);
    }
    if (overlayId != 0) {
        AdOverlay::Remove(overlayId);
    }
}

std::uint64_t SimulatedAd::Load(AdFormat format, std::string adUnitId, LoadDone done) {
    const AdFormatSettings& f = AdSimulation::settings().format(format);
    // Drawn at the request and not at the answer, so settings changed during the wait do not alter
    // the outcome.
    const bool fills = AdSimulation::DrawFill(format, adUnitId);
    return AdSimulation::Schedule(f.loadLatencySec,
                                  [format, fills, unit = std::move(adUnitId), done = std::move(done)] {
                                      if (!done) {
                                          return;
                                      }
                                      if (!fills) {
                                          done(nullptr, unit.empty() ? "Invalid ad unit" : "No fill");
                                          return;
                                      }
                                      // Built only when the answer comes, so the constructor's
                                      // time stamp starts the expiry at the fill and not at the
                                      // request.
                                      done(std::make_shared<SimulatedAd>(format, unit), "");
                                  });
}

bool SimulatedAd::IsExpired() const {
    const double expirySec = AdSimulation::settings().format(adFormat).expirySec;
    // The comparison is strict: with an expiry of 14400 seconds, an ad aged exactly 14400 can
    // still be shown.
    return expirySec > 0.0 && AdSimulation::Now() - loadedAtSec > expirySec;
}

bool SimulatedAd::CanShow() const {
    return !isDestroyed && !isShown && !IsExpired();
}

void SimulatedAd::Later(double delaySec, std::function<void(SimulatedAd&)> work) {
    std::weak_ptr<SimulatedAd> weak = weak_from_this();
    scheduled.push_back(AdSimulation::Schedule(delaySec, [weak, work = std::move(work)] {
        // The locked pointer keeps the ad alive while work runs, even if a listener drops its last
        // owner.
        if (std::shared_ptr<SimulatedAd> ad = weak.lock(); ad && !ad->isDestroyed) {
            work(*ad);
        }
    }));
}

void SimulatedAd::Show(FullScreenEvents events, std::string title) {
    listeners = std::move(events);
    const AdFormatSettings& f = AdSimulation::settings().format(adFormat);
    // The draw is made only for an ad that can be shown. As Roll stays below 1, a rate of 0 never
    // fails and a rate of 1 always does.
    if (!CanShow() || AdSimulation::Roll() < f.showFailRate) {
        // Worked out before isShown is set below; afterwards every failure would read as already
        // shown. A failed show spends the ad too.
        const std::string reason = isShown       ? "The ad has already been shown"
                                   : IsExpired() ? "The ad has expired"
                                                 : "The ad could not be shown";
        isShown = true;
        Later(0.0, [reason](SimulatedAd& ad) {
            ad.isDone = true;
            if (ad.listeners.onShowFailed) {
                ad.listeners.onShowFailed(reason);
            }
        });
        return;
    }
    isShown = true;
    isOnScreen = true;
    shownAtSec = AdSimulation::Now();
    overlayId = AdOverlay::ShowFullScreen(title, weak_from_this());
    // Raised in one step, which fixes their order as opened, impression, paid.
    Later(0.0, [](SimulatedAd& ad) {
        if (ad.listeners.onOpened) {
            ad.listeners.onOpened();
        }
        if (ad.listeners.onImpression) {
            ad.listeners.onImpression();
        }
        if (ad.listeners.onPaid) {
            ad.listeners.onPaid(ImpressionValue(ad.adFormat));
        }
    });
    // With the default settings the countdown ends at 5 seconds and the ad closes itself at 6.
    // Were the duration shorter, CloseNow would end the countdown itself.
    Later(f.countdownSec, [](SimulatedAd& ad) { ad.EndCountdown(); });
    if (!AdSimulation::settings().isInteractive) {
        Later(f.durationSec, [](SimulatedAd& ad) { ad.CloseNow(); });
    }
}

void SimulatedAd::EndCountdown() {
    // Both the timer and CloseNow lead here, so this check keeps the reward to one.
    if (!isOnScreen || isCountdownOver) {
        return;
    }
    isCountdownOver = true;
    const AdFormatSettings& f = AdSimulation::settings().format(adFormat);
    if (adFormat == AdFormat::Rewarded && f.isEarned && !f.isEarnedAfterClose) {
        isEarned = true;
        if (listeners.onEarned) {
            listeners.onEarned();
        }
    }
}

void SimulatedAd::CloseNow() {
    if (!isOnScreen) {
        return;
    }
    // A close that comes with the end of the countdown still counts the watch.
    EndCountdown();
    // Cleared only after EndCountdown, which does nothing once the ad is off screen.
    isOnScreen = false;
    AdOverlay::Remove(overlayId);
    overlayId = 0;
    const AdFormatSettings& f = AdSimulation::settings().format(adFormat);
    const bool isEarnedLate = adFormat == AdFormat::Rewarded && f.isEarned && f.isEarnedAfterClose;
    Later(0.0, [isEarnedLate](SimulatedAd& ad) {
        // With a late reward the ad is not finished at its close, so an owner that sweeps finished
        // ads keeps it until the reward is out.
        ad.isDone = !isEarnedLate;
        if (ad.listeners.onClosed) {
            ad.listeners.onClosed();
        }
    });
    if (isEarnedLate) {
        // Scheduled after the close, so it arrives on a later frame than it.
        Later(0.0, [](SimulatedAd& ad) {
            ad.Later(0.0, [](SimulatedAd& late) {
                late.isDone = true;
                late.isEarned = true;
                if (late.listeners.onEarned) {
                    late.listeners.onEarned();
                }
            });
        });
    }
}

void SimulatedAd::Destroy() {
    isDestroyed = true;
    isDone = true;
    isOnScreen = false;
    for (std::uint64_t id : scheduled) {
        AdSimulation::Cancel(id);
    }
    scheduled.clear();
    if (overlayId != 0) {
        AdOverlay::Remove(overlayId);
        overlayId = 0;
    }
}

double SimulatedAd::SecondsLeft() const {
    if (isCountdownOver) {
        return 0.0;
    }
    const double left =
        AdSimulation::settings().format(adFormat).countdownSec - (AdSimulation::Now() - shownAtSec);
    // Held at 0 because the clock can pass the end before the scheduled EndCountdown runs. Shown
    // at 100 with a countdown of 5, the ad has 1.5 seconds left at 103.5.
    return std::max(0.0, left);
}

void SimulatedAd::OnCloseClicked() {
    // A click during the countdown is ignored.
    if (isCountdownOver) {
        CloseNow();
    }
}

void SimulatedAd::OnAdClicked() {
    if (isOnScreen) {
        Later(0.0, [](SimulatedAd& ad) {
            if (ad.listeners.onClicked) {
                ad.listeners.onClicked();
            }
        });
    }
}

} // namespace services
