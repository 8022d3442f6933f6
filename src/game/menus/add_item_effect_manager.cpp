/*
 * Changes the ticket and diamond balances and animates rewards as icons flying to a counter. A
 * fly-in begins in BeginFly, which credits the whole reward and makes a Flight. That shared record
 * then passes through the banner tween, the Fly coroutine and each icon's tween to Land, which
 * adds the icon's part to the displayed count. So for tickets the real balance runs ahead of the
 * displayed one while icons are in the air. Counters have to be registered through SetCounter
 * before Fly picks its target, unless the caller gives an end object.
 */
#include "game/menus/add_item_effect_manager.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/hud/hud_art.h"
#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/device/vibration_manager.h"
#include "toolkit/helper/list_extensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kBannerInSec = 0.2f;
constexpr float kIconSide = 110.0f;

float Uniform(float from, float to) {
    std::uniform_real_distribution<float> draw(from, to);
    return draw(Kitforge::ExtensionMethods::CollectionRandom());
}

// The Catmull-Rom curve through a, b and c (ends doubled), at t in 0..1.
Vector3 CatmullRom(Vector3 a, Vector3 b, Vector3 c, float t) {
    // Doubling the ends gives both segments four control points: a, a, b, c for the first and a,
    // b, c, c for the second. The curve passes through b at t = 0.5.
    const Vector3 points[] = {a, a, b, c, c};
    // The clamp matters for eases such as InBack, which dip below 0: the icon then waits at a
    // instead of being thrown off the curve.
    const float scaled = std::clamp(t, 0.0f, 1.0f) * 2.0f;
    // At t = 0.75, scaled is 1.5, which means segment 1 with u = 0.5. At t = 1 the min keeps
    // segment 1 with u = 1, which gives c; segment 2 would read past the end of points.
    const int segment = std::min(1, static_cast<int>(scaled));
    const float u = scaled - static_cast<float>(segment);
    const Vector3 p0 = points[segment], p1 = points[segment + 1], p2 = points[segment + 2],
                  p3 = points[segment + 3];
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

} // namespace

// The pointer leads into listItemResource, so it holds only until that vector changes or the table
// is destroyed.
const ItemResourceInfo* ItemResourceData::GetItemResourceInfo(ItemResourceType type) const {
    const int index = GetIndexItemByType(type);
    return index < 0 ? nullptr : &listItemResource[static_cast<std::size_t>(index)];
}

int ItemResourceData::GetIndexItemByType(ItemResourceType type) const {
    for (std::size_t i = 0; i < listItemResource.size(); ++i)
        if (listItemResource[i].type == type)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<ItemResourceData> ItemResourceData::CreateDefault() {
    auto data = std::make_shared<ItemResourceData>();
    data->listItemResource = {
        {"Ticket", ItemResourceType::ticket, HudArt::Load("Sprites/Icons/ticket"), "Opens a song"},
        {"Diamond", ItemResourceType::Diamond, HudArt::Load("Sprites/Icons/diamond"), "Buys skins"},
        {"Skin", ItemResourceType::Skin, HudArt::Load("Sprites/Icons/skin"), "A new ball"},
        {"Step", ItemResourceType::Step, HudArt::Load("Sprites/Icons/music"), "New steps"},
        {"Tube", ItemResourceType::Tube, HudArt::Load("Sprites/Icons/songs"), "New tubes"},
    };
    return data;
}

// State of one fly-in, held by shared pointer in the coroutine and the tween callbacks so that it
// lives until the last of them is done. Scene objects are kept as Refs because they can be
// destroyed while icons are still flying.
struct AddItemEffectManager::Flight {
    ItemResourceType type = ItemResourceType::None;
    int valueReward = 0;
    FlyOptions options;
    int icons = 0;
    int share = 0;
    int remainder = 0;
    int arrived = 0;
    // Tells how the flight was started, not whether the banner still exists; Fly uses it to choose
    // the spread and bend of the paths.
    bool hasBanner = true;
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::GameObject> startObject;
    engine::Ref<engine::GameObject> endObject;
};

bool AddItemEffectManager::SetData(ItemResourceType itemType, int amount) {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return false;
    const bool isBalance = itemType == ItemResourceType::ticket || itemType == ItemResourceType::Diamond;
    if (isBalance) {
        const long long balance = itemType == ItemResourceType::ticket ? data->Ticket() : data->Diamond();
        // Added up in long long so that a large credit cannot overflow int: 2147483000 + 1000
        // comes to 2147484000 and is stored as 2147483647.
        const long long after = balance + amount;
        if (after < 0) {
            engine::Debug::LogError(
                fmt::format("AddItemEffectManager: a spend of {} {} is more than the balance "
                            "of {}; refused",
                            -amount, MemberName(itemType), balance));
            return false;
        }
        const int clamped = after > INT32_MAX ? INT32_MAX : static_cast<int>(after);
        if (itemType == ItemResourceType::Diamond) {
            data->SetDiamond(clamped);
        } else {
            data->SetTicket(clamped);
            // Read back from Ticket() rather than taken from clamped, so the display shows what
            // was really stored. BeginFly undoes this for tickets that are about to fly.
            data->CoinFake = data->Ticket();
        }
    }
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateData, nullptr);
    return true;
}

// A table assigned before registration is kept; the default one is built only when there is none.
void AddItemEffectManager::RegisterInstance() {
    SingletonComponent<AddItemEffectManager>::RegisterInstance();
    if (!itemResourceData)
        itemResourceData = ItemResourceData::CreateDefault();
}

// Null when there is no table, no row of that kind or no icon in the row.
std::shared_ptr<const engine::Sprite> AddItemEffectManager::SpriteItem(ItemResourceType type) const {
    const ItemResourceInfo* info = itemResourceData ? itemResourceData->GetItemResourceInfo(type) : nullptr;
    return info != nullptr ? info->icon : nullptr;
}

// A counter that was registered but has since been destroyed gives (0, 0), the same as one never
// registered.
Vector2 AddItemEffectManager::GetEndPosTrans(ItemResourceType type) const {
    for (const PositionShowItemEffect& entry : listPosShowItemEffect)
        if (entry.itemResourceType == type) {
            const engine::RectTransform* counter = entry.rectrans.Get();
            if (counter == nullptr)
                return {};
            const Vector3 position = counter->position();
            return {position.x, position.y};
        }
    return {};
}

// Overwrites the first entry of the kind, which is the one GetEndPosTrans reads, so the latest
// counter wins.
void AddItemEffectManager::SetCounter(ItemResourceType type, engine::RectTransform* counter) {
    for (PositionShowItemEffect& entry : listPosShowItemEffect)
        if (entry.itemResourceType == type) {
            entry.rectrans = counter;
            return;
        }
    listPosShowItemEffect.push_back({type, counter});
}

std::shared_ptr<AddItemEffectManager::Flight>
AddItemEffectManager::BeginFly(ItemResourceType itemType, int valueReward, FlyOptions options) {
    if (valueReward <= 0) {
        // Nothing to fly: nothing is credited, and the caller is not left waiting.
        if (options.callback)
            options.callback();
        return nullptr;
    }
    // Counts the fly-ins still running. The finish step of Fly takes this back, so the early
    // return for an empty reward has to stay above it.
    ++countShowUI;
    auto flight = std::make_shared<Flight>();
    flight->type = itemType;
    flight->valueReward = valueReward;
    // The parameter is moved from here on; later code must read flight->options.
    flight->options = std::move(options);
    if (!flight->options.canSetData)
        return flight;
    GameData* data = GameData::Instance();
    // Saved before SetData, which moves CoinFake to the new balance. With 100 tickets held and
    // shown and a reward of 25, Ticket becomes 125, CoinFake goes back to 100, and the landings
    // bring it up to 125.
    const int shownBefore = data != nullptr ? data->CoinFake : 0;
    SetData(itemType, valueReward);
    // The displayed tickets count up from the old balance as the icons land, not from the new one.
    if (data != nullptr && itemType == ItemResourceType::ticket)
        data->CoinFake = shownBefore;
    return flight;
}

// Builds the banner at scale zero, so nothing shows until the caller's tween grows it. It hangs
// under posRewardUI when that is set, otherwise under this object.
engine::RectTransform* AddItemEffectManager::MakeBanner(ItemResourceType itemType) {
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(
        "ItemRewardUIShow", posRewardUI ? posRewardUI.Get() : transform());
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->SetSizeDelta({220, 220});
    rect->SetAsLastSibling();
    rect->SetLocalScale(Vector3::zero());
    auto* glow = object->AddComponent<engine::Image>();
    glow->sprite = HudArt::Load("Sprites/UI/glow");
    glow->raycastTarget = false;
    engine::GameObject* icon = engine::GameObject::Create<engine::RectTransform>("Icon", rect);
    static_cast<engine::RectTransform*>(icon->transform())->SetSizeDelta({150, 150});
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = SpriteItem(itemType);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return rect;
}

void AddItemEffectManager::ShowItemsUI(ItemResourceType itemType, int valueReward, FlyOptions options) {
    ShowItemsUIWithEndPos(itemType, nullptr, valueReward, std::move(options));
}

void AddItemEffectManager::ShowItemsUIWithEndPos(ItemResourceType itemType, engine::GameObject* endPos,
                                                 int valueReward, FlyOptions options) {
    // A null flight means there was nothing to fly and the callback has already run.
    std::shared_ptr<Flight> flight = BeginFly(itemType, valueReward, std::move(options));
    if (!flight)
        return;
    // May be null, as it is when called from ShowItemsUI; Fly then aims at the registered counter.
    flight->endObject = endPos;
    flight->banner = MakeBanner(itemType);
    // The manager may be destroyed while the banner grows, so the callback holds a Ref and starts
    // Fly only if the manager still lives.
    engine::Ref<AddItemEffectManager> self(this);
    engine::TweenScale(flight->banner.Get(), 1.0f, kBannerInSec)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .OnComplete([self, flight] {
            if (AddItemEffectManager* live = self.Get())
                live->StartCoroutine(live->Fly(flight));
        });
}

void AddItemEffectManager::ShowItemsUIWithStartPos(ItemResourceType itemType, engine::GameObject* startPos,
                                                   int valueReward, FlyOptions options) {
    std::shared_ptr<Flight> flight = BeginFly(itemType, valueReward, std::move(options));
    if (!flight)
        return;
    // Without a banner there is no opening animation to wait for, so Fly starts at once and the
    // icons leave from startPos.
    flight->hasBanner = false;
    flight->startObject = startPos;
    StartCoroutine(Fly(flight));
}

void AddItemEffectManager::Land(const std::shared_ptr<Flight>& flight, engine::GameObject* icon) {
    ++flight->arrived;
    // The remainder goes by order of arrival, not by icon index, so the total comes out right
    // whichever icon lands last.
    const int value = flight->share + (flight->arrived == flight->icons ? flight->remainder : 0);
    // Only the displayed counts change here; the balance itself was credited in BeginFly if
    // canSetData was set. Other kinds add to no count but still post and call back.
    if (GameData* data = GameData::IsInstanceValid() ? GameData::Instance() : nullptr) {
        if (flight->type == ItemResourceType::Diamond)
            data->DiamondFake += value;
        else if (flight->type == ItemResourceType::ticket)
            data->CoinFake += value;
    }
    Varnel::EventDispatcher::PostEvent(Varnel::EventID::UpdateData, this);
    if (flight->options.callbackOne)
        flight->options.callbackOne();
    if (Varnel::VibrationManager::IsInstanceValid())
        Varnel::VibrationManager::Instance()->Vibrate(Varnel::HapticType::Sort);
    // The checks for a missing icon come after the counting, the event and the callback, so a lost
    // icon costs only its closing animation.
    if (icon == nullptr)
        return;
    if (!flight->options.effectItemDone) {
        engine::Object::Destroy(icon);
        return;
    }
    // The landed icon swells by 0.2 while fading out for half a second. The callbacks hold Refs
    // because the icon can be destroyed before that time is up.
    engine::Ref<engine::GameObject> handle(icon);
    engine::TweenScale(icon->transform(), flight->options.endScale + 0.2f, 0.5f).SetUpdate(true);
    auto* image = icon->GetComponent<engine::Image>();
    engine::Ref<engine::Image> picture(image);
    engine::TweenAlpha(
        image, [picture] { return picture ? picture->color : engine::Color(); },
        [picture](const engine::Color& c) {
            if (engine::Image* live = picture.Get())
                live->color = c;
        },
        0.0f, 0.5f)
        .SetUpdate(true)
        .OnComplete([handle] {
            if (engine::GameObject* live = handle.Get())
                engine::Object::Destroy(live);
        });
}

// Launches the icons one after another without waiting for each to land, then waits and closes the
// fly-in. The flight is taken by value so that it, and the options reference into it, stay valid
// across every co_await.
engine::Routine AddItemEffectManager::Fly(std::shared_ptr<Flight> flight) {
    const FlyOptions& options = flight->options;
    // No more icons than units of reward, so each carries at least 1: a reward of 3 with
    // amountItem 10 flies three icons.
    flight->icons = std::min(options.amountItem, flight->valueReward);
    // An amountItem of 0 leaves no icons, and the check keeps the divisions from dividing by zero.
    if (flight->icons > 0) {
        // A reward of 25 over 10 icons gives share 2 and remainder 5: nine landings add 2 and the
        // last adds 7.
        flight->share = flight->valueReward / flight->icons;
        flight->remainder = flight->valueReward % flight->icons;
    }
    // Read once before the launches, so every icon starts around the same point even if the banner
    // moves or disappears meanwhile.
    const Vector3 bannerStart = flight->banner        ? flight->banner->position()
                                : flight->startObject ? flight->startObject->transform()->position()
                                                      : transform()->position();
    Vector3 target;
    // An end object that is still alive takes precedence over the registered counter.
    if (engine::GameObject* end = flight->endObject.Get()) {
        target = end->transform()->position();
    } else {
        const Vector2 end2 = GetEndPosTrans(flight->type);
        target = {end2.x, end2.y, 0.0f};
    }
    target.z = 0.0f;
    // Screen units per canvas unit, so jitter and offsets scale with the screen.
    const float unit = transform()->lossyScale().x * 100.0f;
    engine::Ref<AddItemEffectManager> self(this);
    for (int i = 0; i < flight->icons; ++i) {
        Vector3 start = bannerStart;
        // Scatters the starts around the banner. With a lossy scale of 0.01, unit is 1, so icons
        // start up to 0.2 to the side and 0.5 up or down.
        if (flight->hasBanner && typeEffectUI == TypeEffect::Type1)
            start = start + Vector3(Uniform(-0.2f, 0.2f), Uniform(-0.5f, 0.5f), 0.0f) * unit;
        start.z = 0.0f;
        engine::GameObject* icon = engine::GameObject::Create<engine::RectTransform>(
            "ItemShowUI", canvasUI ? canvasUI.Get() : transform());
        static_cast<engine::RectTransform*>(icon->transform())->SetSizeDelta({kIconSide, kIconSide});
        icon->transform()->SetPosition(start);
        icon->transform()->SetLocalScale(Vector3::one() * options.startScale);
        icon->transform()->SetLocalEulerAngles({0.0f, 0.0f, options.startAngle});
        icon->transform()->SetAsFirstSibling();
        auto* image = icon->AddComponent<engine::Image>();
        image->sprite = SpriteItem(flight->type);
        image->preserveAspect = true;
        image->raycastTarget = false;
        const bool isType1 = typeEffectUI == TypeEffect::Type1;
        // Offset of the curve's middle point from the start. Type1 shifts it toward lower y, by
        // 0.5 to 1 unit with a banner and 0.3 to 0.5 without; Type2 lets it go either way.
        const Vector3 offset =
            Vector3(Uniform(-1.0f, 1.0f),
                    isType1 ? (flight->hasBanner ? Uniform(-1.0f, -0.5f) : Uniform(-0.5f, -0.3f))
                            : Uniform(-1.0f, 1.0f),
                    0.0f) *
            unit;
        engine::Ref<engine::GameObject> handle(icon);
        engine::TweenLocalRotate(icon->transform(), {0.0f, 0.0f, options.endAngle}, 1.0f).SetUpdate(true);
        engine::TweenScale(icon->transform(), options.endScale, 1.0f).SetUpdate(true);
        const Vector3 bend = start + offset;
        // The tween reads and writes its value through two separate closures that outlive this
        // loop pass, so the value sits in a shared float.
        auto progress = std::make_shared<float>(0.0f);
        engine::TweenFloat(
            icon, [progress] { return *progress; },
            [progress, handle, start, bend, target](const float& t) {
                *progress = t;
                if (engine::GameObject* live = handle.Get())
                    live->transform()->SetPosition(CatmullRom(start, bend, target, t));
            },
            1.0f, options.timeMove)
            .SetEase(isType1 ? engine::Ease::InOutSine : engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([self, flight, handle] {
                if (AddItemEffectManager* live = self.Get())
                    live->Land(flight, handle.Get());
            });
        co_await engine::WaitForSecondsRealtime(options.timeBetween);
    }
    // With no icons the loop took no time, so the banner gets an extra second, two in all.
    if (flight->icons <= 0)
        co_await engine::WaitForSecondsRealtime(1.0f);
    // Time for the last icon to land. With the default options the tenth icon leaves at about 0.9
    // s and lands at 1.9 s, while this wait ends at about 2 s. It does not look at arrived, so a
    // timeMove above timeBetween plus one second lets the closing begin with icons still flying.
    co_await engine::WaitForSecondsRealtime(1.0f);
    // Captures flight rather than the local options reference, because the coroutine has ended by
    // the time the banner tween calls this. The caller's callback runs even if the manager is
    // gone.
    auto finish = [self, flight] {
        if (AddItemEffectManager* live = self.Get())
            --live->countShowUI;
        if (engine::RectTransform* banner = flight->banner.Get())
            engine::Object::Destroy(banner->gameObject());
        if (flight->options.callback)
            flight->options.callback();
    };
    // A banner that still exists shrinks before finish destroys it; without one, finish runs
    // directly.
    if (engine::RectTransform* banner = flight->banner.Get())
        engine::TweenScale(banner, 0.0f, kBannerInSec)
            .SetEase(engine::Ease::InOutBack)
            .SetUpdate(true)
            .OnComplete(finish);
    else
        finish();
}
