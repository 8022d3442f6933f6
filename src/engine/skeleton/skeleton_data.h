#pragma once

#include "engine/math/color.h"
#include "engine/tween/ease.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Setup pose of one bone, relative to its parent. Angles in degrees, counter-
// clockwise; lengths in skeleton units (pixels of the art).
struct BoneData {
    int index = 0;
    std::string name;
    int parentIndex = -1; // -1 for the root
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct SlotData {
    int index = 0;
    std::string name;
    int boneIndex = 0;
    std::string attachmentName; // empty: nothing shown in the setup pose
    Color color = Color::white();
};

// A textured quad placed relative to its slot's bone; its centre sits at (x, y).
struct RegionAttachment {
    std::string name;
    std::string image; // sprite name the renderer resolves; the name when empty
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color = Color::white();
};

// Attachments by slot and name. A skin may be built at run time from others:
// AddSkin copies every attachment of the other skin, overriding same keys.
class Skin {
public:
    explicit Skin(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void SetAttachment(int slotIndex, const RegionAttachment& attachment);
    const RegionAttachment* GetAttachment(int slotIndex, std::string_view attachmentName) const;
    void AddSkin(const Skin& other);
    std::size_t Count() const { return attachments.size(); }

private:
    std::string name;
    std::map<std::pair<int, std::string>, RegionAttachment, std::less<>> attachments;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// How a timeline moves from one key to the next.
struct KeyCurve {
    bool stepped = false;
    Ease ease = Ease::Linear;
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    struct Key {
        float time = 0.0f;
        float x = 0.0f; // the angle for Rotate
        float y = 0.0f;
        KeyCurve curve;
    };
    Kind kind = Kind::Rotate;
    int boneIndex = 0;
    std::vector<Key> keys; // by time
};

struct SlotColorTimeline {
    struct Key {
        float time = 0.0f;
        Color color = Color::white();
        KeyCurve curve;
    };
    int slotIndex = 0;
    std::vector<Key> keys;
};

struct SlotAttachmentTimeline {
    struct Key {
        float time = 0.0f;
        std::string name; // empty hides the slot
    };
    int slotIndex = 0;
    std::vector<Key> keys;
};

struct EventKey {
    float time = 0.0f;
    int dataIndex = 0; // into SkeletonData::events
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0.0f; // seconds; the last key of any timeline
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<EventKey> events; // by time
};

// Everything a skeleton file holds; immutable once loaded and shared by every
// skeleton made from it.
class SkeletonData {
public:
    std::string name;
    std::string path;            // where it was loaded from, for messages
    std::vector<BoneData> bones; // parents before children
    std::vector<SlotData> slots; // setup draw order
    std::vector<std::shared_ptr<const Skin>> skins;
    std::vector<EventData> events;
    std::vector<Animation> animations;

    const BoneData* FindBone(std::string_view boneName) const;
    const SlotData* FindSlot(std::string_view slotName) const;
    std::shared_ptr<const Skin> FindSkin(std::string_view skinName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
    const EventData* FindEvent(std::string_view eventName) const;
    // The skin named "default", consulted when the current skin lacks a key.
    std::shared_ptr<const Skin> DefaultSkin() const { return FindSkin("default"); }

    // Reads our skeleton file format (JSON). A missing or malformed file logs one
    // error line naming the file and gives none; a bad item inside (an unknown
    // parent, slot or bone) logs and is skipped.
    static std::shared_ptr<const SkeletonData> LoadFile(const std::string& filePath);
    static std::shared_ptr<const SkeletonData> LoadText(std::string_view jsonText,
                                                        const std::string& sourceName);
};

} // namespace engine
