/*
 * Parses each input as a JSON object and reads its "value" member as a range of C++ types, from
 * bool to nested lists and dictionaries.
 */
#include "engine/core/json_record.h"

#include "toolkit/helper/dict.h"
#include "toolkit/save/save_json.h"

#include "fuzz_input.h"

namespace {

// Each read starts from a fresh output and error, so nothing left by one type reaches the next.
template <typename T> void Read(const Varnel::SaveData::SaveJson& value) {
    T out{};
    std::string error;
    Varnel::SaveData::JsonToValue(value, out, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Varnel::SaveData::SaveJson;
    const std::optional<SaveJson> record = engine::ParseJsonText<SaveJson>(fuzz::Text(data, size));
    // The record is const, so the lookup below cannot add a missing key; its presence is checked
    // first.
    if (!record || !record->is_object() || !record->contains("value")) {
        return 0;
    }
    const SaveJson& value = (*record)["value"];
    Read<bool>(value);
    Read<int>(value);
    Read<std::uint8_t>(value);
    Read<long long>(value);
    Read<float>(value);
    Read<double>(value);
    Read<std::string>(value);
    Read<std::vector<int>>(value);
    Read<std::vector<float>>(value);
    Read<std::vector<std::string>>(value);
    Read<std::vector<std::vector<int>>>(value);
    Read<Varnel::Helper::Dict<int, int>>(value);
    Read<Varnel::Helper::Dict<int, std::string>>(value);
    return 0;
}
