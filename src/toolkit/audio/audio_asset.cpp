/*
 * Turns the "AudioTable" JSON resource into an AudioTable value. Load walks the music rows and
 * then the sound rows, and hands each to ReadRow, which reads the fields both kinds share; only
 * the sound loop reads a flag of its own. Keys stay plain text and are not checked against the
 * enums here.
 */
#include "toolkit/audio/audio_asset.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace Varnel::Audio {

namespace {

constexpr const char* kTablePath = "AudioTable";

bool ReadRow(const engine::Json& row, std::string& key, TrackAudio& track) {
    if (!engine::ReadMember(row, "key", key, kTablePath) || key.empty()) {
        engine::Debug::LogWarning("AudioTable: a row has no key (file='AudioTable'); row skipped");
        return false;
    }
    // A row without a track is still accepted, with an empty path list: its key is known but has
    // nothing to play.
    if (const auto it = row.find("track"); it != row.end())
        engine::ReadMember(*it, "resourcePaths", track.resourcePaths, kTablePath);
    return true;
}

} // namespace

std::optional<AudioTable> AudioTable::Load() {
    std::optional<engine::Json> json = engine::Resources::LoadJson(kTablePath);
    if (!json)
        return std::nullopt;
    AudioTable table;
    // A missing or non-array member leaves its list empty, and Load still returns a table.
    if (const auto rows = json->find("musicTracksSerializers"); rows != json->end() && rows->is_array()) {
        for (const engine::Json& row : *rows) {
            SerializerMusic music;
            if (ReadRow(row, music.key, music.track))
                table.musicTracksSerializers.push_back(std::move(music));
        }
    }
    if (const auto rows = json->find("soundTracksSerializers"); rows != json->end() && rows->is_array()) {
        for (const engine::Json& row : *rows) {
            SerializerSound sound;
            if (ReadRow(row, sound.key, sound.track)) {
                engine::ReadMember(row, "isFrequently", sound.isFrequently, kTablePath);
                table.soundTracksSerializers.push_back(std::move(sound));
            }
        }
    }
    return table;
}

} // namespace Varnel::Audio
