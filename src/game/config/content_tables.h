#pragma once

#include "engine/core/json_record.h"
#include "engine/math/color.h"

#include "game/config/resource_ref.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Mesh;
struct Sprite;
} // namespace engine

// The content tables: designers' data read from JSON under the resource
// folder ("Tables/SkinResourceData"), one list of rows each. Look-ups by id
// read the first row, in list order, whose id matches; a missing row logs an
// error naming the table and the id and gives none (or the stated default).
// Rows are not changed after loading except by the editor fillers; a row
// pointer stays valid until then. Main thread only. ToJson gives a table as
// the content builder writes it: every member of every row, in file order.

using SpriteRef = ResourceRef<engine::Sprite>;
using MaterialRef = ResourceRef<engine::Material>;

// A mesh the engine builds in code, named "Sphere", "Cylinder", "Box", "Ring",
// "Quad" or "Tube" (a straight unit tube); built on first use.
class MeshRef {
public:
    MeshRef() = default;
    explicit MeshRef(std::string name) : meshName(std::move(name)) {}
    const std::string& name() const { return meshName; }
    // None, logged once, for a name the engine does not build.
    std::shared_ptr<engine::Mesh> Get() const;

private:
    std::string meshName;
    mutable std::shared_ptr<engine::Mesh> mesh;
    mutable bool isResolved = false;
};

// The row of the ball, step and tube tables.
struct SkinResourceInfor {
    int Id = 0;
    SpriteRef Icon;
    // For steps: the look of a level in dark mode.
    MaterialRef Material;
    // For steps: the look of a level in light mode.
    MaterialRef MaterialLight;
    // For balls: the colour of the light the ball carries.
    engine::Color ColorLight = engine::Color::clear();
};

class SkinResourceData {
public:
    std::vector<SkinResourceInfor> SkinResourceInfors;

    std::shared_ptr<engine::Material> GetSkinMaterialResourceInfor(int id) const;
    std::shared_ptr<const engine::Sprite> GetSkinIconResourceInfor(int id) const;
    // Opaque black when there is no such skin.
    engine::Color GetSkinColorLightResourceInfor(int id) const;

    // Editor filler: rows 1 to 30 with their material and icon paths.
    void FillData();

    static std::shared_ptr<SkinResourceData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

class StepResourceData {
public:
    std::vector<SkinResourceInfor> StepResourceInfors;
    // The material names of the filler, by step id - 1.
    std::array<std::string, 8> _stepName{"Vip2",   "Vip1",   "Jade",  "Gold",
                                         "Fabric", "Copper", "Steel", "Glass"};

    std::shared_ptr<engine::Material> GetStepMaterialResourceInfor(int id) const;
    std::shared_ptr<engine::Material> GetStepMaterialLightResourceInfor(int id) const;
    std::shared_ptr<const engine::Sprite> GetStepIconResourceInfor(int id) const;

    // Editor filler: rows 1 to 8, materials named by _stepName.
    void FillData();

    static std::shared_ptr<StepResourceData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

class TubeResourceData {
public:
    std::vector<SkinResourceInfor> TubeResourceInfors;

    std::shared_ptr<engine::Material> GetTubeMaterialResourceInfor(int id) const;
    std::shared_ptr<const engine::Sprite> GetTubeIconResourceInfor(int id) const;

    // Editor filler: rows 1 to 6.
    void FillData();

    static std::shared_ptr<TubeResourceData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

struct LanguageResourceInfor {
    int id = 0;
    std::string name;
};

class LanguageResourceData {
public:
    std::vector<LanguageResourceInfor> languageResourceInfors;

    std::optional<std::string> GetLanguageResourceInforName(int id) const;

    static std::shared_ptr<LanguageResourceData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

struct MusicCategoryInfor {
    int Id = 0;
    std::string Name;
    SpriteRef Icon;
};

class MusicCategoryResourceData {
public:
    std::vector<MusicCategoryInfor> musicCategoryInfors;

    // Empty text when there is no such category.
    std::string GetMusicCategoryName(int id) const;
    std::shared_ptr<const engine::Sprite> GetMusicCategoryIcon(int id) const;

    static std::shared_ptr<MusicCategoryResourceData> FromJson(const engine::Json& table,
                                                               std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

struct BackgroundType {
    int id = 0;
    bool isLight = false;
    MaterialRef bgMaterial;
    SpriteRef imageBgr;
};

class BackgroundResourceData {
public:
    std::vector<BackgroundType> listBgrType;

    const BackgroundType* GetInfoBgrByID(int id) const;

    static std::shared_ptr<BackgroundResourceData> FromJson(const engine::Json& table,
                                                            std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

// Tube spline skins, addressed by their position in the list.
class SplineSkinData {
public:
    struct SkinData {
        MeshRef skinMesh;
        MaterialRef skinMaterial;
        engine::Color skinColor = engine::Color::white();
        SpriteRef skinSprite;
    };

    std::vector<SkinData> skinData;

    static std::shared_ptr<SplineSkinData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

struct StepTypeInfo {
    int id = 0;
    std::string nameStepType;
    SpriteRef stepTypeSprite;
};

class StepTypeResourceData {
public:
    std::vector<StepTypeInfo> listStepTypeInfo;

    const StepTypeInfo* GetStepTypeInfoByID(int id) const;

    static std::shared_ptr<StepTypeResourceData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

struct StepColorInfor {
    int id = 0;
    engine::Color color = engine::Color::white();
    SpriteRef spriteColor;
};

class StepColorResourceData {
public:
    std::vector<StepColorInfor> listStepColorResourceData;

    const StepColorInfor* GetStepColorInforByID(int id) const;

    static std::shared_ptr<StepColorResourceData> FromJson(const engine::Json& table,
                                                           std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

enum class eTypeReward { None = 0, Skin = 1, Step = 2 };
std::optional<eTypeReward> ParseTypeReward(std::string_view name);

// One stop of the result popup's reward track.
struct RewardType {
    int id = 0;
    SpriteRef imgReward;
    eTypeReward typeMode = eTypeReward::Skin;
    // The ball-skin or step-skin id the reward unlocks.
    int idInReward = 0;
};

class RewardProgressData {
public:
    std::vector<RewardType> listReward;

    const RewardType* GetRewardInforByID(int id) const;

    static std::shared_ptr<RewardProgressData> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

// Reads a table from the resource folder ("Tables/StepTypeResourceData");
// none when the file is missing or is not JSON (the resource loader logs it).
template <class Table> std::shared_ptr<Table> LoadContentTable(const std::string& path) {
    std::optional<engine::Json> json = engine::Resources::LoadJson(path);
    if (!json) {
        return nullptr;
    }
    return Table::FromJson(*json, path);
}
