#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace services {

class AdViewModel;

// The screen side of the simulated ads: real UI objects in a canvas above the
// game, so that screenshots show them and scripted clicks reach them.
namespace AdOverlay {

// Canvas units (reference 1080x1920) of a banner strip: the inset screens
// leave free while a banner shows.
inline constexpr float kBannerHeight = 150.0f;
inline constexpr float kExpandedBannerHeight = 720.0f;

// A full-screen card: title, countdown, a "Close" button once the countdown
// has run out, and "Reward earned" when the model says so. Returns an id for
// Remove.
std::uint64_t ShowFullScreen(const std::string& title, std::weak_ptr<AdViewModel> model);
// A banner strip at the top or bottom, or, expanded, a taller panel with a
// "Collapse" button.
std::uint64_t ShowBanner(const std::string& title, bool isTop, bool isExpanded,
                         std::weak_ptr<AdViewModel> model);
// A consent card with an "Accept" button that calls onAccept.
std::uint64_t ShowConsent(std::weak_ptr<AdViewModel> model);
void Remove(std::uint64_t id);
// Overlays on screen now (tests).
int Count();

} // namespace AdOverlay
} // namespace services
