#pragma once

#include "toolkit/audio/e_music_name.h"
#include "toolkit/audio/e_sound_name.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Varnel::Audio {

// Clips set up by hand for a scene's audio manager; keys missing here are
// found in the "AudioTable" resource on first use.
struct MusicAssetItem {
    std::string _key = "None";
    eMusicName key = eMusicName::None;
    std::vector<std::shared_ptr<engine::AudioClip>> listAudio;
};

struct SoundAssetItem {
    std::string _key = "None";
    eSoundName key = eSoundName::None;
    std::vector<std::shared_ptr<engine::AudioClip>> listAudio;
};

struct AudioAsset {
    std::vector<MusicAssetItem> musicAsset;
    std::vector<SoundAssetItem> soundAsset;
};

// The resource paths of one key's clip variants, in variant order.
struct TrackAudio {
    std::vector<std::string> resourcePaths;
};

struct SerializerMusic {
    std::string key; // an eMusicName member name
    TrackAudio track;
};

struct SerializerSound {
    std::string key; // an eSoundName member name
    TrackAudio track;
    bool isFrequently = false;
};

// The "AudioTable" resource: every key's clip variants by resource path.
struct AudioTable {
    std::vector<SerializerMusic> musicTracksSerializers;
    std::vector<SerializerSound> soundTracksSerializers;

    // Reads "AudioTable" from the resource folder. A missing or unreadable
    // file is logged (by the resource loader) and gives nullopt; rows without
    // a key are skipped with a warning.
    static std::optional<AudioTable> Load();
};

// A pair of clip indices.
struct IndexOfAudioClip {
    std::int32_t indexArray = 0;
    std::int32_t indexAudio = 0;
};

} // namespace Varnel::Audio
