/*
 * Holds the lookups and the JSON reading and writing of the game's content tables: skins, steps,
 * tubes, languages, music categories, backgrounds, spline skins, step types, step colours and
 * rewards. A table is a list of rows; a lookup by id goes through FindRow, which logs a miss, and
 * the caller then turns the missing row into a null, an empty value or a default. FromJson and
 * ToJson of a table share one member name, so what is written can be read back. The skin, step and
 * tube tables can also be filled in code by FillData, which builds asset names from the id.
 */
#include "game/config/content_tables.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

#include "game/config/table_fields.h"

#include <fmt/format.h>

#include <string>

namespace {

using table_json::ReadFieldRows;
using table_json::WriteFieldRows;

// Writing and parsing both work from this one list, so the two directions agree. Renaming an entry
// means tables that hold the old name no longer match it.
constexpr std::array<std::string_view, 3> kTypeRewardNames = {"None", "Skin", "Step"};

// The member holding each table's rows.
constexpr const char* kSkinResourceDataRows = "SkinResourceInfors";
// These names are part of the stored format: changing one here makes existing tables' rows go
// unfound under the new name.
constexpr const char* kStepResourceDataRows = "StepResourceInfors";
constexpr const char* kTubeResourceDataRows = "TubeResourceInfors";
// JSON member names are case-sensitive, and this one starts with a small letter unlike those
// above, so keep the spelling exactly.
constexpr const char* kLanguageResourceDataRows = "languageResourceInfors";
constexpr const char* kMusicCategoryResourceDataRows = "musicCategoryInfors";
constexpr const char* kBackgroundResourceDataRows = "listBgrType";
constexpr const char* kSplineSkinDataRows = "skinData";
constexpr const char* kStepTypeResourceDataRows = "listStepTypeInfo";
constexpr const char* kStepColorResourceDataRows = "listStepColorResourceData";
constexpr const char* kRewardProgressDataRows = "listReward";

// The first row whose id is id; none, logged with the table's name, when
// there is none.
template <class Row, class IdOf>
const Row* FindRow(const std::vector<Row>& rows, int id, IdOf idOf, const char* table) {
    // A plain scan from the front, so with ids 3, 5, 5 a search for 5 gives the second row and the
    // third is never reached. The id is read through idOf because row types spell that field
    // differently (Id or id).
    for (const Row& row : rows) {
        if (idOf(row) == id) {
            // Points into the caller's vector: it is good only until that vector is refilled,
            // grows or is destroyed.
            return &row;
        }
    }
    // Logged on every miss, so asking for an unknown id each frame fills the log.
    engine::Debug::LogError(fmt::format("{}: no row with id {}; none returned", table, id));
    return nullptr;
}

// Skins, steps and tubes share this row type, so they share this lookup; table only names the
// asker in the log.
const SkinResourceInfor* FindSkin(const std::vector<SkinResourceInfor>& rows, int id, const char* table) {
    return FindRow(
        rows, id, [](const SkinResourceInfor& row) { return row.Id; }, table);
}

// Sets just the id, the material and the icon. The other fields, such as ColorLight and
// MaterialLight, keep the row's defaults.
SkinResourceInfor FilledRow(int id, std::string material, std::string icon) {
    SkinResourceInfor row;
    row.Id = id;
    row.Material = MaterialRef(std::move(material));
    row.Icon = SpriteRef(std::move(icon));
    return row;
}

} // namespace

// Builds the mesh on the first call and hands out that same object afterwards, so a change made to
// it through one caller is seen by the others. A meshName changed after the first call has no
// effect.
std::shared_ptr<engine::Mesh> MeshRef::Get() const {
    if (isResolved) {
        return mesh;
    }
    // Set before the name is looked at, so an unknown name is logged once and later calls return
    // null quietly.
    isResolved = true;
    if (meshName == "Sphere") {
        mesh = engine::Mesh::CreateSphere();
    } else if (meshName == "Cylinder") {
        mesh = engine::Mesh::CreateCylinder();
    } else if (meshName == "Box") {
        mesh = engine::Mesh::CreateBox();
    } else if (meshName == "Ring") {
        mesh = engine::Mesh::CreateRing(0.35f, 0.5f);
    } else if (meshName == "Quad") {
        mesh = engine::Mesh::CreateQuad();
    } else if (meshName == "Tube") {
        // The path runs along y from -0.5 to 0.5: a length of 1 centred on the origin.
        mesh = engine::Mesh::CreateTube(
            {engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(0.0f, 0.5f, 0.0f)}, 0.5f);
    } else if (!meshName.empty()) {
        // Reached by names that match none of the above exactly, "sphere" for instance, as the
        // comparison is case-sensitive. An empty name skips this branch: it asks for no mesh and
        // gives null without an error.
        engine::Debug::LogError(fmt::format("Table: no mesh is built by the name '{}'; none used", meshName));
    }
    return mesh;
}

// The material is fetched only when asked for, through the row's reference; an unknown id gives
// null.
std::shared_ptr<engine::Material> SkinResourceData::GetSkinMaterialResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(SkinResourceInfors, id, "SkinResourceData");
    return row ? row->Material.Get() : nullptr;
}

std::shared_ptr<const engine::Sprite> SkinResourceData::GetSkinIconResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(SkinResourceInfors, id, "SkinResourceData");
    return row ? row->Icon.Get() : nullptr;
}

engine::Color SkinResourceData::GetSkinColorLightResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(SkinResourceInfors, id, "SkinResourceData");
    // Black stands for a missing row, so a caller cannot tell it from a row whose light really is
    // black; only the log shows the difference.
    return row ? row->ColorLight : engine::Color::black();
}

void SkinResourceData::FillData() {
    // Clearing first lets this be called again without doubling the rows. It also discards
    // whatever rows were loaded before.
    SkinResourceInfors.clear();
    for (int id = 1; id <= 30; ++id) {
        // Id 7 gives "BallMaterials/Ball 7" and "Balls/ball7": there is a space before the number
        // in the material name but none in the icon name.
        SkinResourceInfors.push_back(
            FilledRow(id, "BallMaterials/Ball " + std::to_string(id), "Balls/ball" + std::to_string(id)));
    }
}

// The member pointer tells the shared reader which vector of the new table receives the rows.
std::shared_ptr<SkinResourceData> SkinResourceData::FromJson(const engine::Json& table,
                                                             std::string_view source) {
    return table_json::ReadRowTable(table, kSkinResourceDataRows, &SkinResourceData::SkinResourceInfors,
                                    source);
}

nlohmann::ordered_json SkinResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kSkinResourceDataRows, &SkinResourceData::SkinResourceInfors);
}

std::shared_ptr<engine::Material> StepResourceData::GetStepMaterialResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(StepResourceInfors, id, "StepResourceData");
    return row ? row->Material.Get() : nullptr;
}

// Rows made by FillData never set MaterialLight, so for them this returns whatever a default
// reference gives.
std::shared_ptr<engine::Material> StepResourceData::GetStepMaterialLightResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(StepResourceInfors, id, "StepResourceData");
    return row ? row->MaterialLight.Get() : nullptr;
}

std::shared_ptr<const engine::Sprite> StepResourceData::GetStepIconResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(StepResourceInfors, id, "StepResourceData");
    return row ? row->Icon.Get() : nullptr;
}

void StepResourceData::FillData() {
    StepResourceInfors.clear();
    // Ids start at 1 while _stepName is indexed from 0: id 1 takes _stepName[0] and id 8 takes
    // _stepName[7]. The upper bound must not pass the array's size, so raise both together.
    for (int id = 1; id <= 8; ++id) {
        StepResourceInfors.push_back(FilledRow(id, "StepMaterials/" + _stepName[static_cast<size_t>(id - 1)],
                                               "Steps/step" + std::to_string(id)));
    }
}

// Read by hand and not through ReadRowTable, because this table stores the step names beside its
// rows. The names serve FillData; loading them does not alter the rows just read.
std::shared_ptr<StepResourceData> StepResourceData::FromJson(const engine::Json& table,
                                                             std::string_view source) {
    auto data = std::make_shared<StepResourceData>();
    data->StepResourceInfors = ReadFieldRows<SkinResourceInfor>(table, kStepResourceDataRows, source);
    std::vector<std::string> names;
    // Read into a vector first, since the stored list may have any length while _stepName is a
    // fixed array.
    if (engine::ReadMember(table, "_stepName", names, source)) {
        if (names.size() == data->_stepName.size()) {
            // All or nothing: a longer list would write past the array, and a shorter one would
            // leave a mix of loaded and default names. With 7 names none is copied and the warning
            // below is logged.
            std::copy(names.begin(), names.end(), data->_stepName.begin());
        } else {
            engine::Debug::LogWarning(fmt::format(
                "Table: '_stepName' of {} holds {} names, not 8; defaults kept", source, names.size()));
        }
    }
    return data;
}

nlohmann::ordered_json StepResourceData::ToJson() const {
    nlohmann::ordered_json table;
    // Goes in before the rows, and the ordered JSON type keeps it first in the output.
    table["_stepName"] = _stepName;
    table[kStepResourceDataRows] = WriteFieldRows(StepResourceInfors);
    return table;
}

// Same pattern as the skins, over the tube rows: null, with a logged error, for an unknown id.
std::shared_ptr<engine::Material> TubeResourceData::GetTubeMaterialResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(TubeResourceInfors, id, "TubeResourceData");
    return row ? row->Material.Get() : nullptr;
}

std::shared_ptr<const engine::Sprite> TubeResourceData::GetTubeIconResourceInfor(int id) const {
    const SkinResourceInfor* row = FindSkin(TubeResourceInfors, id, "TubeResourceData");
    return row ? row->Icon.Get() : nullptr;
}

void TubeResourceData::FillData() {
    TubeResourceInfors.clear();
    for (int id = 1; id <= 6; ++id) {
        // Id 3 gives "TubeMaterials/Line3" and "Tubes/tube3".
        TubeResourceInfors.push_back(
            FilledRow(id, "TubeMaterials/Line" + std::to_string(id), "Tubes/tube" + std::to_string(id)));
    }
}

std::shared_ptr<TubeResourceData> TubeResourceData::FromJson(const engine::Json& table,
                                                             std::string_view source) {
    return table_json::ReadRowTable(table, kTubeResourceDataRows, &TubeResourceData::TubeResourceInfors,
                                    source);
}

nlohmann::ordered_json TubeResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kTubeResourceDataRows, &TubeResourceData::TubeResourceInfors);
}

// The optional keeps "no such language" apart from a row whose name is empty. The name is returned
// as a copy, so it outlives changes to the table.
std::optional<std::string> LanguageResourceData::GetLanguageResourceInforName(int id) const {
    const LanguageResourceInfor* row = FindRow(
        languageResourceInfors, id, [](const LanguageResourceInfor& r) { return r.id; },
        "LanguageResourceData");
    return row ? std::optional<std::string>(row->name) : std::nullopt;
}

std::shared_ptr<LanguageResourceData> LanguageResourceData::FromJson(const engine::Json& table,
                                                                     std::string_view source) {
    return table_json::ReadRowTable(table, kLanguageResourceDataRows,
                                    &LanguageResourceData::languageResourceInfors, source);
}

nlohmann::ordered_json LanguageResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kLanguageResourceDataRows,
                                     &LanguageResourceData::languageResourceInfors);
}

// Unlike the language lookup, a missing row gives an empty string, which looks the same as a row
// with an empty name.
std::string MusicCategoryResourceData::GetMusicCategoryName(int id) const {
    const MusicCategoryInfor* row = FindRow(
        musicCategoryInfors, id, [](const MusicCategoryInfor& r) { return r.Id; },
        "MusicCategoryResourceData");
    return row ? row->Name : std::string();
}

// Searches the rows again separately from the name, so an unknown id asked for both is logged
// twice.
std::shared_ptr<const engine::Sprite> MusicCategoryResourceData::GetMusicCategoryIcon(int id) const {
    const MusicCategoryInfor* row = FindRow(
        musicCategoryInfors, id, [](const MusicCategoryInfor& r) { return r.Id; },
        "MusicCategoryResourceData");
    return row ? row->Icon.Get() : nullptr;
}

std::shared_ptr<MusicCategoryResourceData> MusicCategoryResourceData::FromJson(const engine::Json& table,
                                                                               std::string_view source) {
    return table_json::ReadRowTable(table, kMusicCategoryResourceDataRows,
                                    &MusicCategoryResourceData::musicCategoryInfors, source);
}

nlohmann::ordered_json MusicCategoryResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kMusicCategoryResourceDataRows,
                                     &MusicCategoryResourceData::musicCategoryInfors);
}

// Returns the row itself, not a copy: check for null, and do not keep the pointer across a change
// to listBgrType.
const BackgroundType* BackgroundResourceData::GetInfoBgrByID(int id) const {
    return FindRow(
        listBgrType, id, [](const BackgroundType& r) { return r.id; }, "BackgroundResourceData");
}

std::shared_ptr<BackgroundResourceData> BackgroundResourceData::FromJson(const engine::Json& table,
                                                                         std::string_view source) {
    return table_json::ReadRowTable(table, kBackgroundResourceDataRows, &BackgroundResourceData::listBgrType,
                                    source);
}

nlohmann::ordered_json BackgroundResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kBackgroundResourceDataRows,
                                     &BackgroundResourceData::listBgrType);
}

// This table has no lookup by id here; its rows are read and written as a plain list.
std::shared_ptr<SplineSkinData> SplineSkinData::FromJson(const engine::Json& table, std::string_view source) {
    return table_json::ReadRowTable(table, kSplineSkinDataRows, &SplineSkinData::skinData, source);
}

nlohmann::ordered_json SplineSkinData::ToJson() const {
    return table_json::WriteRowTable(*this, kSplineSkinDataRows, &SplineSkinData::skinData);
}

// The pointer refers to a row of listStepTypeInfo and is null for an unknown id.
const StepTypeInfo* StepTypeResourceData::GetStepTypeInfoByID(int id) const {
    return FindRow(
        listStepTypeInfo, id, [](const StepTypeInfo& r) { return r.id; }, "StepTypeResourceData");
}

std::shared_ptr<StepTypeResourceData> StepTypeResourceData::FromJson(const engine::Json& table,
                                                                     std::string_view source) {
    return table_json::ReadRowTable(table, kStepTypeResourceDataRows, &StepTypeResourceData::listStepTypeInfo,
                                    source);
}

nlohmann::ordered_json StepTypeResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kStepTypeResourceDataRows,
                                     &StepTypeResourceData::listStepTypeInfo);
}

// As with the step types, the row stays owned by this table, so the pointer must not outlive it.
const StepColorInfor* StepColorResourceData::GetStepColorInforByID(int id) const {
    return FindRow(
        listStepColorResourceData, id, [](const StepColorInfor& r) { return r.id; }, "StepColorResourceData");
}

std::shared_ptr<StepColorResourceData> StepColorResourceData::FromJson(const engine::Json& table,
                                                                       std::string_view source) {
    return table_json::ReadRowTable(table, kStepColorResourceDataRows,
                                    &StepColorResourceData::listStepColorResourceData, source);
}

nlohmann::ordered_json StepColorResourceData::ToJson() const {
    return table_json::WriteRowTable(*this, kStepColorResourceDataRows,
                                     &StepColorResourceData::listStepColorResourceData);
}

std::string TypeRewardName(eTypeReward type) {
    return table_json::EnumName(type, kTypeRewardNames);
}

// The reverse of TypeRewardName. The result is optional because a name taken from text need not be
// in the list.
std::optional<eTypeReward> ParseTypeReward(std::string_view name) {
    return table_json::ParseEnumName<eTypeReward>(name, kTypeRewardNames);
}

// If two rewards share an id, only the earlier one in listReward can be found.
const RewardType* RewardProgressData::GetRewardInforByID(int id) const {
    return FindRow(
        listReward, id, [](const RewardType& r) { return r.id; }, "RewardProgressData");
}

std::shared_ptr<RewardProgressData> RewardProgressData::FromJson(const engine::Json& table,
                                                                 std::string_view source) {
    return table_json::ReadRowTable(table, kRewardProgressDataRows, &RewardProgressData::listReward, source);
}

nlohmann::ordered_json RewardProgressData::ToJson() const {
    // Writes the rows under the same member name FromJson reads, so the two must keep using the
    // one constant.
    return table_json::WriteRowTable(*this, kRewardProgressDataRows, &RewardProgressData::listReward);
}
