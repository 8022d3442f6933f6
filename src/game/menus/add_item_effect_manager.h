#pragma once

#include "engine/math/vector.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "game/state/item_resource_type.h"
#include "toolkit/core/singleton_component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Transform;
struct Sprite;
} // namespace engine

// One reward kind of the reward table: its name, icon and description.
struct ItemResourceInfo {
    std::string nameItem;
    ItemResourceType type = ItemResourceType::None;
    std::shared_ptr<const engine::Sprite> icon;
    std::string detail;
};

struct ItemResourceData {
    std::vector<ItemResourceInfo> listItemResource;
    // The first row of that kind; none when there is none.
    const ItemResourceInfo* GetItemResourceInfo(ItemResourceType type) const;
    int GetIndexItemByType(ItemResourceType type) const;
    // The game's kinds: tickets, diamonds, skins, steps, tubes.
    static std::shared_ptr<ItemResourceData> CreateDefault();
};

// How one fly-in looks and what it calls; the defaults are the usual ones.
struct ItemFlyOptions {
    int amountItem = 10;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float timeBetween = 0.1f;
    float timeMove = 1.0f;
    std::function<void()> callbackOne; // at each icon's landing
    std::function<void()> callback;    // when the whole fly-in is over
    bool effectItemDone = true;
    bool canSetData = true;
};

// Every change of the player's tickets and diamonds goes through here, and
// rewards fly from a banner to their counter, adding to the displayed count
// as each icon lands.
class AddItemEffectManager : public SingletonComponent<AddItemEffectManager> {
public:
    enum class TypeEffect { Type1 = 0, Type2 = 1 };
    struct PositionShowItemEffect {
        ItemResourceType itemResourceType = ItemResourceType::None;
        engine::Ref<engine::RectTransform> rectrans;
    };
    using Callback = std::function<void()>;
    using FlyOptions = ItemFlyOptions;

    std::shared_ptr<ItemResourceData> itemResourceData;
    engine::Ref<engine::Transform> canvasUI;
    engine::Ref<engine::Transform> posRewardUI;
    std::vector<PositionShowItemEffect> listPosShowItemEffect;
    TypeEffect typeEffectUI = TypeEffect::Type1;
    int countShowUI = 0;

    // Credits (amount > 0) or spends (amount < 0) tickets or diamonds, keeps
    // the displayed ticket counter on the new balance and posts UpdateData.
    // Other kinds change no balance but still post. A spend larger than the
    // balance is refused (logged, nothing changes, nothing posted) and gives
    // false. Needs no instance: only the player state must live.
    static bool SetData(ItemResourceType itemType, int amount);

    void RegisterInstance() override;

    std::shared_ptr<const engine::Sprite> SpriteItem(ItemResourceType type) const;
    // The world position of that kind's counter; (0, 0) without one.
    engine::Vector2 GetEndPosTrans(ItemResourceType type) const;
    // Registers (or moves) the counter the icons of that kind fly to.
    void SetCounter(ItemResourceType type, engine::RectTransform* counter);

    // The fly-ins. valueReward is credited at once (when canSetData); the
    // displayed counter starts from the balance before it and counts up as
    // icons land, the last one adding the remainder. With nothing to fly
    // (valueReward <= 0) nothing is credited and callback runs at once.
    void ShowItemsUI(ItemResourceType itemType, int valueReward, FlyOptions options = {});
    void ShowItemsUIWithEndPos(ItemResourceType itemType, engine::GameObject* endPos, int valueReward,
                               FlyOptions options = {});
    void ShowItemsUIWithStartPos(ItemResourceType itemType, engine::GameObject* startPos, int valueReward,
                                 FlyOptions options = {});

private:
    struct Flight;
    // Credits the reward and makes the flight; none (after the callback) when there is nothing to fly.
    std::shared_ptr<Flight> BeginFly(ItemResourceType itemType, int valueReward, FlyOptions options);
    engine::Routine Fly(std::shared_ptr<Flight> flight);
    engine::RectTransform* MakeBanner(ItemResourceType itemType);
    void Land(const std::shared_ptr<Flight>& flight, engine::GameObject* icon);
};
