#pragma once

#include "engine/math/color.h"

#include "game/config/content_tables.h"
#include "game/config/data_song.h"
#include "game/config/resource_ref.h"
#include "game/config/table_json.h"
#include "toolkit/audio/e_music_name.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Every content row names its members here once, in the order the files hold
// them. The reader below, the content builder's writer and the content checker
// all walk these lists, so a member added here is read, written and checked
// alike.
//
// A visitor is called as visit(name, field) for plain members (int, bool,
// text, colour, asset, mesh) and as visit(name, field, EnumText<E>) for a
// member stored as the name of an enumeration member.

template <class E> struct EnumText {
    std::optional<E> (*parse)(std::string_view);
    std::string (*name)(E);
};

std::string TypeRewardName(eTypeReward type);

namespace Corvantis::Data {
std::string DifficultyName(eDifficulty difficulty);
} // namespace Corvantis::Data

template <class R, class T>
concept RowOf = std::same_as<std::remove_const_t<R>, T>;

template <RowOf<SkinResourceInfor> R, class V> void VisitFields(R& row, V&& visit) {
    visit("Id", row.Id);
    visit("Icon", row.Icon);
    visit("Material", row.Material);
    visit("MaterialLight", row.MaterialLight);
    visit("ColorLight", row.ColorLight);
}

template <RowOf<LanguageResourceInfor> R, class V> void VisitFields(R& row, V&& visit) {
    visit("id", row.id);
    visit("name", row.name);
}

template <RowOf<MusicCategoryInfor> R, class V> void VisitFields(R& row, V&& visit) {
    visit("Id", row.Id);
    visit("Name", row.Name);
    visit("Icon", row.Icon);
}

template <RowOf<BackgroundType> R, class V> void VisitFields(R& row, V&& visit) {
    visit("id", row.id);
    visit("isLight", row.isLight);
    visit("bgMaterial", row.bgMaterial);
    visit("imageBgr", row.imageBgr);
}

template <RowOf<SplineSkinData::SkinData> R, class V> void VisitFields(R& row, V&& visit) {
    visit("skinMesh", row.skinMesh);
    visit("skinMaterial", row.skinMaterial);
    visit("skinColor", row.skinColor);
    visit("skinSprite", row.skinSprite);
}

template <RowOf<StepTypeInfo> R, class V> void VisitFields(R& row, V&& visit) {
    visit("id", row.id);
    visit("nameStepType", row.nameStepType);
    visit("stepTypeSprite", row.stepTypeSprite);
}

template <RowOf<StepColorInfor> R, class V> void VisitFields(R& row, V&& visit) {
    visit("id", row.id);
    visit("color", row.color);
    visit("spriteColor", row.spriteColor);
}

template <RowOf<RewardType> R, class V> void VisitFields(R& row, V&& visit) {
    visit("id", row.id);
    visit("imgReward", row.imgReward);
    visit("typeMode", row.typeMode, EnumText<eTypeReward>{ParseTypeReward, TypeRewardName});
    visit("idInReward", row.idInReward);
}

template <RowOf<Corvantis::Data::InfoSong> R, class V> void VisitFields(R& row, V&& visit) {
    using namespace Corvantis::Data;
    visit("id", row.id);
    visit("nameSong", row.nameSong);
    visit("nameVocalist", row.nameVocalist);
    visit("nameSongReal", row.nameSongReal);
    visit("nameVocalistReal", row.nameVocalistReal);
    visit("songIcon", row.songIcon);
    visit("songCircleIcon", row.songCircleIcon);
    visit("songIconReal", row.songIconReal);
    visit("songCircleIconReal", row.songCircleIconReal);
    visit("enumSongName", row.enumSongName,
          EnumText<Varnel::Audio::eMusicName>{Varnel::Audio::ParseMusicName, Varnel::Audio::ToString});
    visit("enumDifficulty", row.enumDifficulty, EnumText<eDifficulty>{ParseDifficulty, DifficultyName});
}

namespace table_json {

// Reads one row: a missing member keeps its default, a member of the wrong
// kind keeps it too and logs one line naming the member and the table.
class FieldReader {
public:
    FieldReader(const engine::Json& row, std::string_view source) : row(row), source(source) {}

    template <class T> void operator()(const char* name, T& field) {
        engine::ReadMember(row, name, field, source);
    }
    void operator()(const char* name, engine::Color& field) { ReadColor(row, name, field, source); }
    template <class T> void operator()(const char* name, ResourceRef<T>& field) {
        ReadAsset(row, name, field, source);
    }
    void operator()(const char* name, MeshRef& field) {
        std::string mesh;
        if (engine::ReadMember(row, name, mesh, source)) {
            field = MeshRef(std::move(mesh));
        }
    }
    template <class E> void operator()(const char* name, E& field, EnumText<E> text) {
        ReadEnum(row, name, field, source, text.parse);
    }

private:
    const engine::Json& row;
    std::string_view source;
};

// Writes one row, every member, in list order.
class FieldWriter {
public:
    explicit FieldWriter(nlohmann::ordered_json& out) : out(out) {}

    template <class T> void operator()(const char* name, const T& field) { out[name] = field; }
    void operator()(const char* name, const engine::Color& field) {
        out[name] = fmt::format("#{}", engine::Color::ToHexRGBA(field));
    }
    template <class T> void operator()(const char* name, const ResourceRef<T>& field) {
        out[name] = field.path();
    }
    void operator()(const char* name, const MeshRef& field) { out[name] = field.name(); }
    template <class E> void operator()(const char* name, const E& field, EnumText<E> text) {
        out[name] = text.name(field);
    }

private:
    nlohmann::ordered_json& out;
};

template <class Row>
std::vector<Row> ReadFieldRows(const engine::Json& table, const char* listName, std::string_view source) {
    return ReadRows<Row>(table, listName, source, [source](const engine::Json& item, Row& row) {
        VisitFields(row, FieldReader(item, source));
    });
}

template <class Row> nlohmann::ordered_json WriteFieldRows(const std::vector<Row>& rows) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Row& row : rows) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        VisitFields(row, FieldWriter(item));
        list.push_back(std::move(item));
    }
    return list;
}

// A table whose one member is its list of rows, read and written by the rows'
// field list.
template <class Table, class Row>
std::shared_ptr<Table> ReadRowTable(const engine::Json& json, const char* listName,
                                    std::vector<Row> Table::*rows, std::string_view source) {
    auto data = std::make_shared<Table>();
    (*data).*rows = ReadFieldRows<Row>(json, listName, source);
    return data;
}

template <class Table, class Row>
nlohmann::ordered_json WriteRowTable(const Table& table, const char* listName,
                                     std::vector<Row> Table::*rows) {
    nlohmann::ordered_json json;
    json[listName] = WriteFieldRows(table.*rows);
    return json;
}

} // namespace table_json
