/*
 * Parses each input as every record type that the remote record variant can hold.
 */
#include "game/remote/firebase_remote.h"
#include "game/remote/remote_record_json.h"

#include <variant>

#include "fuzz_input.h"

namespace {

// The fold makes one call per index, in order, with an empty record choosing the type, so a type
// added to the variant is covered too.
template <std::size_t... I> void ReadAsEveryRecord(std::string_view text, std::index_sequence<I...>) {
    using Varnel::FirebaseService::RemoteRecord;
    (Varnel::FirebaseService::ParseRecord("fuzz", text, std::variant_alternative_t<I, RemoteRecord>{}), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Varnel::FirebaseService::RemoteRecord;
    ReadAsEveryRecord(fuzz::Text(data, size), std::make_index_sequence<std::variant_size_v<RemoteRecord>>{});
    return 0;
}
