#pragma once

#include "engine/objects/behaviour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The native-ads manager as the facade sees it: the native banner and the
// native full-screen ad, and the notices it raises. This base shows nothing
// (there is no native-ad view on this platform yet); a manager that has one
// overrides the operations and raises the notices on the main thread.
class CompatAdsManager : public engine::Behaviour {
public:
    std::function<void()> onNativeBannerShown;
    std::function<void(int count, bool isReload)> onNativeBannerLoadFailed;
    std::function<void(std::int64_t valueMicros, std::string currency)> onNativeBannerPaid;
    std::function<void()> onNativeFullScreenHidden;
    std::function<void(std::int64_t valueMicros, std::string currency)> onNativeFullScreenPaid;
    // Set by the facade for one show: called when that full-screen ad showed.
    std::function<void()> onNativeFullScreenShown;

    virtual void SetNativeBannerIds(const std::vector<std::string>& ids) { (void)ids; }
    virtual void SetNativeFullScreenIds(const std::vector<std::string>& ids) { (void)ids; }
    virtual void LoadNativeFullScreen() {}
    virtual void LoadNativeBanner(bool isReload) { (void)isReload; }
    virtual void SetAutoCollapseTime(float seconds) { (void)seconds; }
    virtual void SetAutoCollapse(bool isAutoCollapse) { (void)isAutoCollapse; }
    virtual void SetCollapseButton(bool isShown) { (void)isShown; }

    virtual bool HasNativeFullScreen() const { return false; }
    virtual bool IsNativeFullScreenShowing() const { return false; }
    // Shows the full-screen ad, loading it first when none is loaded.
    virtual void ShowNativeFullScreen() {}
    virtual void StartNativeFullScreenCountdown() {}

    virtual bool IsNativeBannerShowing() const { return false; }
    virtual bool IsNativeBannerExpanded() const { return false; }
    virtual void ShowNativeBanner(bool isExpand) { (void)isExpand; }
    virtual void HideNativeBanner() {}
    virtual void ExpandNativeBanner() {}
    virtual void CollapseNativeBanner() {}
};
