/*
 * Reads a skeleton's JSON text into SkeletonData and answers lookups by name on the result.
 * LoadFile hands its text to LoadText, where a Reader fills bones, slots, skins, events and
 * animations in that order, because each part turns names into indices of parts read before it. A
 * faulty item is usually warned about and left out or given a default, while an unreadable file, a
 * root that is not an object, a JSON exception or a lack of bones gives null. Skins store their
 * attachments by slot index and name, so those indices must match the slots of the same data.
 */
#include "engine/skeleton/skeleton_data.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

// Skeleton files are JSON of this shape (every member but the names is optional):
//
// { "skeleton": { "name": "Hero" },
//   "bones": [ { "name": "root" },
//              { "name": "body", "parent": "root", "length": 40, "x": 0, "y": 10,
//                "rotation": 90, "scaleX": 1, "scaleY": 1 } ],
//   "slots": [ { "name": "body", "bone": "body", "attachment": "body", "color": "ffffffff" } ],
//   "skins": [ { "name": "default",
//                "attachments": { "body": { "body": { "image": "HeroBody", "x": 0, "y": 0,
//                  "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 64, "height": 64,
//                  "color": "ffffffff" } } } } ],
//   "events": { "step": { "int": 0, "float": 0, "string": "" } },
//   "animations": { "walk": {
//       "bones": { "body": { "rotate": [ { "time": 0, "angle": 0, "curve": "InOutSine" } ],
//                            "translate": [ { "time": 0, "x": 0, "y": 0 } ],
//                            "scale": [ { "time": 0, "x": 1, "y": 1, "curve": "stepped" } ] } },
//       "slots": { "body": { "attachment": [ { "time": 0, "name": "body" } ],
//                            "color": [ { "time": 0, "color": "ffffffff" } ] } },
//       "events": [ { "time": 0.5, "name": "step", "int": 1, "float": 0.5, "string": "left" } ] } } }
//
// Bones list parents before children. Colours are RRGGBB or RRGGBBAA hex. A key's
// curve shapes the way to the next key: "linear" (default), "stepped", or an ease
// name ("OutQuad", "InOutSine", ...).

namespace engine {

using nlohmann::json;

// The key takes its name from the attachment, so that must be set beforehand. An entry with the
// same slot and name is replaced.
void Skin::SetAttachment(int slotIndex, const RegionAttachment& attachment) {
    attachments[{slotIndex, attachment.name}] = attachment;
}

// The key owns its string, so the view is copied for the search. The result points at the skin's
// own entry and must not outlive it.
const RegionAttachment* Skin::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    auto it = attachments.find(std::pair<int, std::string>{slotIndex, std::string(attachmentName)});
    return it == attachments.end() ? nullptr : &it->second;
}

// Where both skins have the same slot and name, the entry of other wins; this skin's remaining
// entries stay.
void Skin::AddSkin(const Skin& other) {
    for (const auto& [key, attachment] : other.attachments)
        attachments[key] = attachment;
}

namespace {

// A linear search in which the first match wins. The pointer leads into the vector, so adding to
// that vector can make it invalid.
template <typename T> const T* FindByName(const std::vector<T>& items, std::string_view name) {
    for (const T& item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

// Reads one file; every problem goes to Warn with the item's place.
class Reader {
public:
    // Keeps a reference to data and looks names up in it while filling it, so data must outlive
    // the reader.
    Reader(SkeletonData& data, std::string source) : data(data), source(std::move(source)) {}

    void Warn(std::string_view what) {
        Debug::LogWarning(fmt::format("Skeleton: {} (file='{}'); item skipped", what, source));
    }

    // A missing member gives the fallback silently, one of the wrong type gives it with a warning.
    // find() on a node that is not an object finds nothing, so that also ends in the fallback.
    float Num(const json& node, const char* key, float fallback) {
        auto it = node.find(key);
        if (it == node.end())
            return fallback;
        if (!it->is_number()) {
            Warn(fmt::format("'{}' is not a number", key));
            return fallback;
        }
        return it->get<float>();
    }
    int Int(const json& node, const char* key, int fallback) {
        auto it = node.find(key);
        if (it == node.end())
            return fallback;
        // The range is checked first because get<int>() converts without a check of its own.
        if (!it->is_number() || !NumberFits<int>(*it)) {
            Warn(fmt::format("'{}' is not a whole number in range", key));
            return fallback;
        }
        return it->get<int>();
    }
    // A missing member and one that is not a string both come back empty without a warning;
    // callers that need a name test for empty.
    std::string Str(const json& node, const char* key) {
        auto it = node.find(key);
        return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    Color ColorOf(const json& node, const char* key, Color fallback) {
        const std::string text = Str(node, key);
        if (text.empty())
            return fallback;
        if (auto color = Color::FromHex(text))
            return *color;
        Warn(fmt::format("colour '{}' is not hex", text));
        return fallback;
    }
    // An unknown name costs only the shape: the key itself is kept, with the default curve.
    KeyCurve Curve(const json& key) {
        KeyCurve curve;
        const std::string name = Str(key, "curve");
        if (name.empty() || name == "linear")
            return curve;
        if (name == "stepped") {
            curve.stepped = true;
            return curve;
        }
        if (auto ease = EaseFromName(name)) {
            curve.ease = *ease;
            return curve;
        }
        Warn(fmt::format("unknown curve '{}', linear used", name));
        return curve;
    }
    // Gives -1 for an unknown slot, which callers must test before they store the index.
    int SlotIndex(std::string_view name) {
        const SlotData* slot = data.FindSlot(name);
        return slot ? slot->index : -1;
    }

    // Parents are looked up among the bones stored so far, so a stored parentIndex is smaller than
    // the bone's own index. UpdateWorldTransform needs this for its single pass, and it also rules
    // out cycles. Leaving out a bone leaves out its descendants too: if "arm" is dropped, a later
    // "hand" with parent "arm" has an unknown parent.
    void Bones(const json& root) {
        const json root_bones = root.value("bones", json::array());
        for (const json& node : root_bones) {
            BoneData bone;
            bone.name = Str(node, "name");
            // Names are how the rest of the file refers to bones, so they must be unique; the
            // first bone of a name is kept. An entry that is not an object has no name and ends
            // here as well.
            if (bone.name.empty() || data.FindBone(bone.name)) {
                Warn(fmt::format("bone without a name or named twice ('{}')", bone.name));
                continue;
            }
            const std::string parent = Str(node, "parent");
            if (!parent.empty()) {
                const BoneData* parentBone = data.FindBone(parent);
                if (!parentBone) {
                    Warn(fmt::format("bone '{}' has unknown parent '{}'", bone.name, parent));
                    continue;
                }
                // The index is stored rather than the pointer, since the push_back below may move
                // the bones.
                bone.parentIndex = parentBone->index;
            }
            bone.length = Num(node, "length", 0.0f);
            bone.x = Num(node, "x", 0.0f);
            bone.y = Num(node, "y", 0.0f);
            bone.rotation = Num(node, "rotation", 0.0f);
            bone.scaleX = Num(node, "scaleX", 1.0f);
            bone.scaleY = Num(node, "scaleY", 1.0f);
            // Taken before the push, so it equals the bone's place in the vector. Skipped entries
            // use no number: if the second of three is bad, the third gets index 1.
            bone.index = static_cast<int>(data.bones.size());
            data.bones.push_back(std::move(bone));
        }
    }

    // Slot order in the file becomes the order in which AttachmentQuads returns its quads, and so
    // the draw order.
    void Slots(const json& root) {
        const json root_slots = root.value("slots", json::array());
        for (const json& node : root_slots) {
            SlotData slot;
            slot.name = Str(node, "name");
            // A missing "bone" member searches for an empty name, which no stored bone has, so it
            // is handled like an unknown bone.
            const BoneData* bone = data.FindBone(Str(node, "bone"));
            if (slot.name.empty() || !bone || data.FindSlot(slot.name)) {
                Warn(fmt::format("slot '{}' has no known bone or is named twice", slot.name));
                continue;
            }
            slot.boneIndex = bone->index;
            // Not checked against the skins, which are read later; a name that no skin has for
            // this slot simply yields no quad.
            slot.attachmentName = Str(node, "attachment");
            slot.color = ColorOf(node, "color", Color::white());
            slot.index = static_cast<int>(data.slots.size());
            data.slots.push_back(std::move(slot));
        }
    }

    void Skins(const json& root) {
        const json root_skins = root.value("skins", json::array());
        for (const json& node : root_skins) {
            auto skin = std::make_shared<Skin>(Str(node, "name"));
            // Tested before value() is called below: an entry that is not an object has no name
            // and is skipped here, whereas value() would throw and lose the whole skeleton.
            if (skin->Name().empty()) {
                Warn("skin without a name");
                continue;
            }
            // Kept in a named local because items() only refers to the object; a temporary in the
            // loop header would be gone before the first pass.
            const json node_attachments = node.value("attachments", json::object());
            for (const auto& [slotName, byName] : node_attachments.items()) {
                const int slotIndex = SlotIndex(slotName);
                // Only this slot's attachments are lost; the skin and its other slots are still
                // read.
                if (slotIndex < 0 || !byName.is_object()) {
                    Warn(fmt::format("skin '{}' names unknown slot '{}'", skin->Name(), slotName));
                    continue;
                }
                for (const auto& [attachmentName, a] : byName.items()) {
                    if (!a.is_object())
                        continue;
                    RegionAttachment attachment;
                    attachment.name = attachmentName;
                    attachment.image = Str(a, "image");
                    // Without an "image" member the attachment's own name serves as the image
                    // name.
                    if (attachment.image.empty())
                        attachment.image = attachmentName;
                    attachment.x = Num(a, "x", 0.0f);
                    attachment.y = Num(a, "y", 0.0f);
                    attachment.rotation = Num(a, "rotation", 0.0f);
                    attachment.scaleX = Num(a, "scaleX", 1.0f);
                    attachment.scaleY = Num(a, "scaleY", 1.0f);
                    // The size comes from the file and not from the image: without width and
                    // height both stay 0 and AttachmentQuads puts all four corners on one point.
                    attachment.width = Num(a, "width", 0.0f);
                    attachment.height = Num(a, "height", 0.0f);
                    attachment.color = ColorOf(a, "color", Color::white());
                    skin->SetAttachment(slotIndex, attachment);
                }
            }
            // Skins with the same name are all stored, but FindSkin returns the first.
            data.skins.push_back(std::move(skin));
        }
    }

    // The values read here are defaults for the event keys of animations, which can replace each
    // of them.
    void Events(const json& root) {
        const json root_events = root.value("events", json::object());
        for (const auto& [eventName, node] : root_events.items()) {
            if (!node.is_object())
                continue;
            EventData event;
            event.name = eventName;
            event.intValue = Int(node, "int", 0);
            event.floatValue = Num(node, "float", 0.0f);
            event.stringValue = Str(node, "string");
            data.events.push_back(std::move(event));
        }
    }

    void Animations(const json& root) {
        const json root_animations = root.value("animations", json::object());
        for (const auto& [animationName, node] : root_animations.items()) {
            if (!node.is_object())
                continue;
            Animation animation;
            animation.name = animationName;
            float duration = 0.0f;
            // Moves negative times to 0 and stretches the animation to its latest key: keys at
            // -0.5, 1.5 and 0.8 get the times 0, 1.5 and 0.8 and a duration of 1.5. Each timeline
            // below must read its times through this, or its keys would not count towards the
            // duration.
            auto keyTime = [&](const json& key) {
                const float time = std::max(0.0f, Num(key, "time", 0.0f));
                duration = std::max(duration, time);
                return time;
            };
            const json node_bones = node.value("bones", json::object());
            for (const auto& [boneName, timelines] : node_bones.items()) {
                const BoneData* bone = data.FindBone(boneName);
                if (!bone || !timelines.is_object()) {
                    Warn(fmt::format("animation '{}' keys unknown bone '{}'", animationName, boneName));
                    continue;
                }
                for (const auto& [kindName, keys] : timelines.items()) {
                    BoneTimeline timeline;
                    timeline.boneIndex = bone->index;
                    // Stands in for a missing x or y. Scale needs 1, since 0 would shrink the bone
                    // to nothing on that axis; for a translation 0 means no offset.
                    float fallback = 0.0f;
                    if (kindName == "rotate") {
                        timeline.kind = BoneTimeline::Kind::Rotate;
                    } else if (kindName == "translate") {
                        timeline.kind = BoneTimeline::Kind::Translate;
                    } else if (kindName == "scale") {
                        timeline.kind = BoneTimeline::Kind::Scale;
                        fallback = 1.0f;
                    } else {
                        Warn(fmt::format("animation '{}' has unknown bone timeline '{}'", animationName,
                                         kindName));
                        continue;
                    }
                    for (const json& key : keys) {
                        BoneTimeline::Key k;
                        k.time = keyTime(key);
                        // A rotate key has a single value, its angle, which is kept in x.
                        k.x = timeline.kind == BoneTimeline::Kind::Rotate ? Num(key, "angle", 0.0f)
                                                                          : Num(key, "x", fallback);
                        k.y = Num(key, "y", fallback);
                        k.curve = Curve(key);
                        timeline.keys.push_back(k);
                    }
                    SortKeys(timeline.keys);
                    // Timelines without keys are dropped, so a stored one has at least one key to
                    // read.
                    if (!timeline.keys.empty())
                        animation.boneTimelines.push_back(std::move(timeline));
                }
            }
            const json node_slots = node.value("slots", json::object());
            for (const auto& [slotName, timelines] : node_slots.items()) {
                const int slotIndex = SlotIndex(slotName);
                if (slotIndex < 0 || !timelines.is_object()) {
                    Warn(fmt::format("animation '{}' keys unknown slot '{}'", animationName, slotName));
                    continue;
                }
                if (auto it = timelines.find("attachment"); it != timelines.end()) {
                    SlotAttachmentTimeline timeline;
                    timeline.slotIndex = slotIndex;
                    // A key without a name stores an empty one, which hides the slot, because
                    // GetAttachment finds nothing for an empty name.
                    for (const json& key : *it)
                        timeline.keys.push_back({keyTime(key), Str(key, "name")});
                    SortKeys(timeline.keys);
                    if (!timeline.keys.empty())
                        animation.attachmentTimelines.push_back(std::move(timeline));
                }
                if (auto it = timelines.find("color"); it != timelines.end()) {
                    SlotColorTimeline timeline;
                    timeline.slotIndex = slotIndex;
                    // A key without a colour means white, not the slot's colour from the setup
                    // pose.
                    for (const json& key : *it)
                        timeline.keys.push_back(
                            {keyTime(key), ColorOf(key, "color", Color::white()), Curve(key)});
                    SortKeys(timeline.keys);
                    if (!timeline.keys.empty())
                        animation.colorTimelines.push_back(std::move(timeline));
                }
            }
            const json node_events = node.value("events", json::array());
            for (const json& key : node_events) {
                const std::string eventName = Str(key, "name");
                const EventData* event = data.FindEvent(eventName);
                // Tested before keyTime runs, so a key of an unknown event does not lengthen the
                // animation.
                if (!event) {
                    Warn(fmt::format("animation '{}' fires unknown event '{}'", animationName, eventName));
                    continue;
                }
                EventKey e;
                e.time = keyTime(key);
                // FindEvent returns a pointer into data.events, so the distance from its start is
                // the index: the third event gives 2. The vector no longer grows at this point, as
                // Events has already run.
                e.dataIndex = static_cast<int>(event - data.events.data());
                e.intValue = Int(key, "int", event->intValue);
                e.floatValue = Num(key, "float", event->floatValue);
                // Asks for presence rather than for text, so a key can replace the event's default
                // with an empty string.
                e.stringValue = key.contains("string") ? Str(key, "string") : event->stringValue;
                animation.events.push_back(std::move(e));
            }
            SortKeys(animation.events);
            // Copied only now, after every bone, slot and event key has had its chance to raise
            // it.
            animation.duration = duration;
            data.animations.push_back(std::move(animation));
        }
    }

private:
    // A stable sort keeps keys of equal time in file order, so the file decides which of them
    // comes first.
    template <typename K> static void SortKeys(std::vector<K>& keys) {
        std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    }

    SkeletonData& data;
    std::string source;
};

} // namespace

// This and the next three lookups return null for an unknown name, and otherwise a pointer that
// lives no longer than this data.
const BoneData* SkeletonData::FindBone(std::string_view boneName) const {
    return FindByName(bones, boneName);
}
const SlotData* SkeletonData::FindSlot(std::string_view slotName) const {
    return FindByName(slots, slotName);
}
const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    return FindByName(animations, animationName);
}
const EventData* SkeletonData::FindEvent(std::string_view eventName) const {
    return FindByName(events, eventName);
}

// Hands out shared ownership, so a skeleton can keep the skin set without relying on the data for
// its lifetime.
std::shared_ptr<const Skin> SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& skin : skins) {
        if (skin->Name() == skinName)
            return skin;
    }
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::string& filePath) {
    std::string error;
    auto text = ReadFileBytes(filePath, &error);
    if (!text) {
        Debug::LogError(
            fmt::format("Skeleton: file unreadable: {} (file='{}'); no skeleton", error, filePath));
        return nullptr;
    }
    // The path goes along as the source name, so later warnings can tell which file they concern.
    return LoadText(*text, filePath);
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadText(std::string_view jsonText,
                                                           const std::string& sourceName) {
    // A failed parse becomes a null value, which is not an object, so the test below covers broken
    // text and a wrong root alike.
    json root = ParseJsonText(jsonText).value_or(json());
    if (!root.is_object()) {
        Debug::LogError(fmt::format("Skeleton: not a JSON object (file='{}'); no skeleton", sourceName));
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->path = sourceName;
    try {
        Reader reader(*data, sourceName);
        // contains() is asked first because operator[] on a non-const object would insert a
        // missing member.
        data->name = root.contains("skeleton") && root["skeleton"].is_object()
                         ? reader.Str(root["skeleton"], "name")
                         : std::string();
        reader.Bones(root);
        // Checked before the slots are read: each slot needs a bone, so without bones every one
        // would only add a warning.
        if (data->bones.empty()) {
            Debug::LogError(fmt::format("Skeleton: no bones (file='{}'); no skeleton", sourceName));
            return nullptr;
        }
        reader.Slots(root);
        reader.Skins(root);
        reader.Events(root);
        reader.Animations(root);
    } catch (const json::exception& e) {
        // A member of the wrong kind where a list or object belongs.
        Debug::LogError(
            fmt::format("Skeleton: malformed file: {} (file='{}'); no skeleton", e.what(), sourceName));
        // The partly filled data is discarded here, so callers get a fully read skeleton or null.
        return nullptr;
    }
    return data;
}

} // namespace engine
