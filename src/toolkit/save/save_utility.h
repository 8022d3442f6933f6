#pragma once

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"

#include "toolkit/save/save_encoding.h"
#include "toolkit/save/save_files.h"
#include "toolkit/save/save_json.h"
#include "toolkit/save/save_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnel::SaveData {

// One stored value: the one-member record {"value": ...} written, as compact
// JSON scrambled with the device identifier, to the key's own file. Main
// thread only; reads are synchronous, writes go through the SaveWriter (at
// once, or queued for its thread while the game runs).
template <typename T> class SaveUtility {
public:
    T value{};

    // Replaces the key's file with vl. A failed write is logged
    // ("<name> : <reason>") and not retried; vl stays in this record. With
    // the writer thread running, true means queued.
    template <SaveKey K> bool SaveData(K filename, T vl) {
        value = std::move(vl);
        return detail::WriteSaveText(SaveKeyOf(filename), ToJsonText());
    }

    // Reads the key's file into vl. Without a file, vl (normally the default)
    // is written as the key's file. A file that cannot be read or holds no
    // usable value is set aside as <file>.bad and replaced by vl; the key's
    // name is logged, then "<name> : <reason>" as an error. vl changes only
    // when a value was read.
    template <SaveKey K> void LoadData(K filename, T& vl) {
        const SaveKeyInfo key = SaveKeyOf(filename);
        detail::SaveText text = detail::ReadSaveText(key);
        if (text.status == detail::SaveReadStatus::Missing) {
            SaveData(filename, vl);
            return;
        }
        std::string error = text.error;
        if (text.status == detail::SaveReadStatus::Read) {
            if (std::optional<T> parsed = FromJsonText(text.json, error)) {
                value = *parsed;
                vl = std::move(*parsed);
                return;
            }
        }
        engine::Debug::Log(key.name);
        detail::SetDamagedFileAside(key);
        SaveData(filename, vl);
        engine::Debug::LogError(std::string(key.name) + " : " + error);
    }

    // The UTF-8 bytes of input with the save encoding applied.
    static std::vector<std::uint8_t> ToByte(std::string_view input) {
        std::vector<std::uint8_t> bytes(input.begin(), input.end());
        return ToByte(bytes);
    }

    // Applies the save encoding to input in place and returns it.
    static std::vector<std::uint8_t>& ToByte(std::vector<std::uint8_t>& input) {
        ApplySaveEncoding(input, GetUDID());
        return input;
    }

    // Decodes data in place and returns it as UTF-8 text.
    static std::string ByteToString(std::vector<std::uint8_t>& data) {
        ToByte(data);
        return std::string(data.begin(), data.end());
    }

    // The bytes' unsigned decimal numbers joined without separator.
    static std::string ByteString(const std::vector<std::uint8_t>& data) {
        std::string digits;
        for (std::uint8_t byte : data) {
            digits += std::to_string(static_cast<unsigned>(byte));
        }
        return digits;
    }

    // The device identifier the encoding uses. The platform keeps it (and
    // never hands out an empty one), so it is not cached again here.
    static const std::string& GetUDID() { return engine::SystemInfo::deviceUniqueIdentifier(); }

private:
    std::string ToJsonText() const {
        SaveJson record = SaveJson::object();
        ValueToJson(record["value"], value);
        // Invalid UTF-8 in a string is replaced rather than thrown, so a save never fails on text.
        return record.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
    }

    static std::optional<T> FromJsonText(const std::string& text, std::string& error) {
        std::optional<SaveJson> document = engine::ParseJsonText<SaveJson>(text, &error);
        if (!document) {
            return std::nullopt;
        }
        SaveJson& record = *document;
        if (!record.is_object() || !record.contains("value")) {
            error = "the file holds no 'value'";
            return std::nullopt;
        }
        T parsed{};
        if (!JsonToValue(record["value"], parsed, error)) {
            return std::nullopt;
        }
        return parsed;
    }
};

} // namespace Varnel::SaveData
