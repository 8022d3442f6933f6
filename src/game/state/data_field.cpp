/*
 * Converts the two saved record types to and from JSON objects. Each pair of functions must use
 * the same member names, since a name changed on one side alone would leave that value at its
 * default when read. Reading first checks that the JSON is an object and then hands each member to
 * ReadRecordMember.
 */
#include "game/state/data_field.h"

#include <stdexcept>

namespace Varnel::SaveData {
namespace {

// Throws instead of returning a status, so no member is read from the wrong kind of value. An
// array gives "a SkinAdsProgress must be a JSON object, found array".
void RequireObject(const SaveJson& j, const char* record) {
    if (!j.is_object()) {
        throw std::invalid_argument(std::string("a ") + record + " must be a JSON object, found " +
                                    j.type_name());
    }
}

} // namespace

void to_json(SaveJson& j, const SkinAdsProgress& record) {
    // Starting from a new object drops whatever j held before.
    j = SaveJson::object();
    j["id"] = record.id;
    j["currentProgress"] = record.currentProgress;
}

void from_json(const SaveJson& j, SkinAdsProgress& record) {
    RequireObject(j, "SkinAdsProgress");
    ReadRecordMember(j, "id", record.id);
    ReadRecordMember(j, "currentProgress", record.currentProgress);
}

void to_json(SaveJson& j, const LevelPlayInfoData& record) {
    j = SaveJson::object();
    j["levelId"] = record.levelId;
    j["playCount"] = record.playCount;
    j["victoryCount"] = record.victoryCount;
    j["loseCount"] = record.loseCount;
    j["deadCount"] = record.deadCount;
    j["reviveCount"] = record.reviveCount;
    j["skipCount"] = record.skipCount;
    j["replayCount"] = record.replayCount;
    j["score"] = record.score;
}

void from_json(const SaveJson& j, LevelPlayInfoData& record) {
    RequireObject(j, "LevelPlayInfoData");
    ReadRecordMember(j, "levelId", record.levelId);
    ReadRecordMember(j, "playCount", record.playCount);
    ReadRecordMember(j, "victoryCount", record.victoryCount);
    ReadRecordMember(j, "loseCount", record.loseCount);
    ReadRecordMember(j, "deadCount", record.deadCount);
    ReadRecordMember(j, "reviveCount", record.reviveCount);
    ReadRecordMember(j, "skipCount", record.skipCount);
    ReadRecordMember(j, "replayCount", record.replayCount);
    ReadRecordMember(j, "score", record.score);
}

} // namespace Varnel::SaveData
