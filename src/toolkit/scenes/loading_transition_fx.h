#pragma once

#include "engine/math/vector.h"
#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Animator;
class GameObject;
class Image;
class SkeletonGraphic;
} // namespace engine

// The animated overlay that hides a change of scene: it covers the screen,
// lets the caller work behind it, and uncovers the new scene. Its animator's
// cover clips end by calling EndLoadingInAnimEvent and its uncover clips by
// calling EndLoadingOutAnimEvent; each pending callback runs at most once.
// Over the home screen it covers with its mascot instead (the "Type4" look)
// and uncovers to match, even when the home screen is gone by then.
// Keep its object persistent, like the scene loader's. Main thread only.
class LoadingTransitionFX : public SingletonComponent<LoadingTransitionFX> {
public:
    using Callback = std::function<void()>;
    enum class TransitionType { Type1 = 0, Type2 = 1, Type3 = 2 };

    static inline const std::string nameAnimIdle = "LoadingTransitionIdle";
    static inline const std::string nameAnimInType1 = "LoadingTransitionInType1";
    static inline const std::string nameAnimOutType1 = "LoadingTransitionOutType1";
    static inline const std::string nameAnimInType2 = "LoadingTransitionInType2";
    static inline const std::string nameAnimOutType2 = "LoadingTransitionOutType2";
    static inline const std::string nameAnimInType3 = "LoadingTransitionInType3";
    static inline const std::string nameAnimOutType3 = "LoadingTransitionOutType3";
    static inline const std::string nameAnimOutType4 = "LoadingTransitionOutType4";
    static inline const std::string nameAnimOut2Type4 = "LoadingTransitionOut2Type4";

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> fillProgressImage;
    engine::Ref<engine::SkeletonGraphic> tutSke;
    // Art the clips move; the code does not drive them.
    engine::Ref<engine::SkeletonGraphic> handSke;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::SkeletonGraphic> loadingSke;
    engine::Ref<engine::GameObject> type3;
    engine::Ref<engine::SkeletonGraphic> mainSkeleton;
    // The fill bar's full size, taken at creation.
    engine::Vector2 sizeFill;
    bool isHome = false;
    Callback callBackEndAnimInEvent;
    Callback callBackEndAnimOutEvent;
    TransitionType transitionType = TransitionType::Type1;

    // Cover; callback runs once the screen is covered.
    void ActiveLoading(TransitionType type = TransitionType::Type1, Callback callback = {});
    // Uncover; callback runs once the new scene shows.
    void DisableLoading(Callback callback = {});
    // Moves the fill bar to percent of its full width at speed canvas units per
    // second, on real time.
    void FillLoading(float percent, float speed = 2000.0f, Callback callback = {});
    void TransitionType1(Callback callback = {});
    void TransitionType2(float percent = 1.0f, float speed = 2000.0f, Callback callbackFill = {},
                         Callback callbackCover = {});
    void TransitionType3(Callback callback = {});
    void EndLoadingInAnimEvent();
    void EndLoadingOutAnimEvent();

    // The registered overlay, or the first active one; none without a message.
    static LoadingTransitionFX* FindLive();
    // The overlay as shipped: a full-screen canvas drawn above every screen,
    // with its animator and clips, a neon ring, the fill bar and the mascot.
    static std::unique_ptr<engine::GameObject> BuildOverlay();

    void RegisterInstance() override;
    void Start() override;

private:
    void StopFill();
};
