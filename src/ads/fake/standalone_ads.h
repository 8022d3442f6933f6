#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "ads/consent/varnel_settings.h"
#include "ads/managers/ads_manager.h"
#include "toolkit/core/singleton_component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// The mediation slot of a third network: a manager with no service of its
// own, so it never becomes initialised and answers every request false.
class MaxManager : public AdsManager {};

// The switch of an in-game ad object; the object hides itself at start.
class AdsIngame : public engine::Behaviour {
public:
    bool useAdsIngame = true;

protected:
    void Start() override;
};

// Place holders of networks the game does not use.
class AdvertyManager : public engine::Behaviour {};
class PlayOnMgr : public SingletonComponent<PlayOnMgr> {};

// The parts of a native ad's view.
class NativeAdsItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> adNativePanel;
    engine::Ref<engine::Image> adIcon;
    engine::Ref<engine::Image> adImageContent;
    engine::Ref<engine::Image> adChoices;
    engine::Ref<engine::Text> adHeadline;
    engine::Ref<engine::Text> adCallToAction;
    engine::Ref<engine::Text> adAdvertiser;
};

// Native-ad stubs: they take their ids from the settings asset and load
// nothing.
class NativeAdsAdmobManager : public SingletonComponent<NativeAdsAdmobManager> {
public:
    bool nativeLoaded = false;
    std::vector<std::string> admobNativeID;
    std::shared_ptr<VarnelSettings> varnelSettings;

    void RequestNativeAd() {}

protected:
    void Start() override;
};

class NativeAdsAdmod : public SingletonComponent<NativeAdsAdmod> {
public:
    bool nativeLoaded = false;
    std::vector<std::string> admobNativeID;
    std::shared_ptr<VarnelSettings> varnelSettings;

protected:
    void Start() override;
};
