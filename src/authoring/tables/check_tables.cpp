/*
 * Validates the game's content tables under Resources/ and writes a report line per problem, so
 * one run covers the tables together instead of stopping at the first fault. A single Checker is
 * handed through the per-table functions; its reading methods look up a member, report it when it
 * is wrong and give back nothing, so the caller skips what depends on it. Row lists go through
 * CheckRows, where the C++ type of each field in a row picks the check. Some functions leave ids
 * or keys in the Checker for later ones, which makes the order of calls in CheckTables matter.
 */
#include "authoring/tables/check_tables.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"

#include "authoring/tables/content_ids.h"
#include "authoring/tables/remote_shapes.h"
#include "authoring/tables/song_catalogue.h"
#include "game/config/table_fields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
namespace ids = authoring::content_ids;
using authoring::JsonKind;

// Shaders the engine's renderer provides.
const std::set<std::string> kShaders = {"Standard", "Neon", "Unlit", "Sprites/Default", "Additive"};

// Empty when the material names a known shader, else the problem.
std::string ShaderProblem(const Json& material) {
    auto it = material.find("shader");
    // The kind is tested before the value is read, because get<std::string>() throws on a JSON
    // value that is not a string.
    if (it == material.end() || !it->is_string() || !kShaders.count(it->get<std::string>())) {
        // The names are spelled out by hand, so a shader added to kShaders has to be added to this
        // message as well.
        return "\"shader\" must be one of Standard, Neon, Unlit, Sprites/Default, Additive";
    }
    return {};
}

// Meshes the engine builds in code; tables name them instead of files.
const std::set<std::string> kBuiltInMeshes = {"Sphere", "Cylinder", "Box", "Ring", "Quad", "Tube"};

// Takes any container with begin and end whose elements compare with std::string, so the callers
// can pass arrays of std::string_view as well as vectors of strings.
bool IsMember(const auto& members, const std::string& text) {
    return std::find(members.begin(), members.end(), text) != members.end();
}

// Builds the list for a message: {3, 7} becomes "3, 7", and an empty vector gives an empty string.
std::string Join(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        text += (text.empty() ? "" : ", ") + std::to_string(v);
    }
    return text;
}

// The game reads every whole number of the tables into an int: a larger one is no integer to it.
bool IsInt(const Json& value) {
    return engine::IsWholeNumberOf<int>(value);
}

// Tests the JSON kind only, not the content: an empty string is a String and an empty array passes
// for both array kinds, as all_of is true over no elements. Float takes whole numbers too, so 1 is
// as good as 1.0, while Int refuses 1.0 or a value that does not fit an int.
bool HasKind(const Json& value, JsonKind kind) {
    auto all = [&value](auto test) {
        return value.is_array() && std::all_of(value.begin(), value.end(), test);
    };
    switch (kind) {
    case JsonKind::Bool:
        return value.is_boolean();
    case JsonKind::Int:
        return IsInt(value);
    case JsonKind::Float:
        return value.is_number();
    case JsonKind::String:
        return value.is_string();
    case JsonKind::IntArray:
        return all(IsInt);
    case JsonKind::StringArray:
        return all([](const Json& v) { return v.is_string(); });
    }
    // Reached only when kind holds a value outside the enumerators; such a kind matches nothing.
    return false;
}

// The words complete the sentence 'member "x" is not ...' in Checker::Shape, hence the articles. A
// new JsonKind needs a case both here and in HasKind.
const char* KindName(JsonKind kind) {
    switch (kind) {
    case JsonKind::Bool:
        return "a bool";
    case JsonKind::Int:
        return "an integer";
    case JsonKind::Float:
        return "a number";
    case JsonKind::String:
        return "a string";
    case JsonKind::IntArray:
        return "an array of integers";
    case JsonKind::StringArray:
        return "an array of strings";
    }
    return "?";
}

// Accepts '#' followed by 6 or 8 hex digits of either case: "#ff8000" has 7 characters and
// "#FF800080" has 9. A short form such as "#F80" is refused.
bool IsColour(const Json& value) {
    if (!value.is_string()) {
        return false;
    }
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // The parameter is an unsigned char because isxdigit is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    return std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Holds what the table checks share: the report, the problem count, and the ids and keys found so
// far. Its reading methods follow one rule: they report a bad member themselves and return an
// empty result, so a caller that gets nothing back must not report it again.
class Checker {
public:
    Checker(std::string contentDir, std::ostream& report)
        : resources(std::move(contentDir) + "/Resources"), report(report) {}

    // Raised only through Problem, and read at the end of CheckTables to decide the result.
    int problems = 0;

    // Writes one line such as "tables: AudioTable sound row 2: has no clip in
    // track.resourcePaths". The count goes up with each line, so writing to the report directly
    // would leave the result unchanged.
    void Problem(const std::string& where, const std::string& what) {
        report << "tables: " << where << ": " << what << "\n";
        ++problems;
    }

    // Loads Resources/<path>.json; reports a missing or unparsable file.
    std::optional<Json> Load(const std::string& path) {
        const std::string file = resources + "/" + path + ".json";
        std::string error;
        auto bytes = engine::ReadFileBytes(file, &error);
        if (!bytes) {
            Problem(path, fmt::format("missing or unreadable ({})", error));
            return std::nullopt;
        }
        // Text that does not parse becomes a null value, which is not an object, so a syntax error
        // and a file whose root is, say, an array end in the same message below.
        Json json = engine::ParseJsonText(*bytes).value_or(Json());
        if (!json.is_object()) {
            Problem(path, "is not a JSON object");
            return std::nullopt;
        }
        return json;
    }

    // The pointer leads into table, so it is valid only while the caller keeps the loaded table
    // alive and unchanged. An empty list is returned like any other; callers that need rows check
    // the size or the required ids themselves.
    const Json* List(const Json& table, const char* member, const std::string& where) {
        auto it = table.find(member);
        if (it == table.end() || !it->is_array()) {
            Problem(where, fmt::format("has no \"{}\" list", member));
            return nullptr;
        }
        return &*it;
    }

    // Returns a copy, so the result does not depend on the row's lifetime. With allowEmpty an
    // empty string passes, but a missing member or another kind is still reported. A row that is
    // not an object finds no member and is reported as lacking it.
    std::optional<std::string> String(const Json& row, const char* member, const std::string& where,
                                      bool allowEmpty = false) {
        auto it = row.find(member);
        if (it == row.end() || !it->is_string() || (!allowEmpty && it->get<std::string>().empty())) {
            Problem(where, fmt::format("\"{}\" is missing or not a non-empty string", member));
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // The IsInt test comes first so that get<int>() cannot narrow a number too large for int; such
    // a number is reported like a missing one.
    std::optional<int> Int(const Json& row, const char* member, const std::string& where) {
        auto it = row.find(member);
        if (it == row.end() || !IsInt(*it)) {
            Problem(where, fmt::format("\"{}\" is missing or not an integer", member));
            return std::nullopt;
        }
        return it->get<int>();
    }

    // Returns nothing, unlike String and Int, because no check here depends on the value of a
    // flag.
    void Bool(const Json& row, const char* member, const std::string& where) {
        auto it = row.find(member);
        if (it == row.end() || !it->is_boolean()) {
            Problem(where, fmt::format("\"{}\" is missing or not a bool", member));
        }
    }

    void Colour(const Json& row, const char* member, const std::string& where) {
        auto it = row.find(member);
        if (it == row.end() || !IsColour(*it)) {
            Problem(where, fmt::format("\"{}\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"", member));
        }
    }

    // A resource path must stay inside Resources/: no absolute path, no "..".
    bool SafePath(const std::string& path, const std::string& where) {
        // The empty test has to stand before front(), which is undefined on an empty string. A
        // backslash is refused wherever it stands, since it separates folders on Windows but is an
        // ordinary character elsewhere.
        bool bad = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos;
        // Whole path components are compared, so "a/../b" is refused while a name that merely
        // contains two dots, such as "a..b", is accepted.
        for (const auto& part : fs::path(path)) {
            bad = bad || part == "..";
        }
        if (bad) {
            Problem(where, fmt::format("resource path '{}' is empty or leaves the resource folder", path));
        }
        return !bad;
    }

    // Paths in the tables carry no extension; each candidate is appended in turn and one match is
    // enough. With ".ogg" and ".wav", the path "Music/A" is found if either Resources/Music/A.ogg
    // or Resources/Music/A.wav exists.
    bool FileExists(const std::string& path, std::initializer_list<const char*> extensions,
                    const std::string& where, const char* what) {
        // SafePath has already reported a bad path, so a second message about a missing file is
        // left out, and the disk is not consulted for it.
        if (!SafePath(path, where)) {
            return false;
        }
        for (const char* ext : extensions) {
            if (fs::is_regular_file(resources + "/" + path + ext)) {
                return true;
            }
        }
        Problem(where, fmt::format("{} '{}' does not exist", what, path));
        return false;
    }

    void Sprite(const Json& row, const char* member, const std::string& where) {
        if (auto path = String(row, member, where)) {
            FileExists(*path, {".png"}, where, "sprite");
        }
    }

    // Checks the reference from the row first and then the material file it names. A missing file
    // is reported under the row, faults inside the file under the material's own path.
    void Material(const Json& row, const char* member, const std::string& where) {
        auto path = String(row, member, where);
        if (!path || !FileExists(*path, {".json"}, where, "material")) {
            return;
        }
        // Many rows can share a material, so its content is checked once. The path is remembered
        // before the file is loaded; otherwise a material that does not parse would be reported
        // again for each row that names it.
        if (!checkedMaterials.insert(*path).second) {
            return;
        }
        auto material = Load(*path);
        if (!material) {
            return;
        }
        if (auto shader = ShaderProblem(*material); !shader.empty()) {
            Problem(*path, shader);
        }
        auto colours = material->find("colors");
        if (colours == material->end() || !colours->is_object() || colours->empty()) {
            Problem(*path, "has no \"colors\"");
        } else {
            for (const auto& [name, value] : colours->items()) {
                bool ok =
                    value.is_array() && value.size() == 4 &&
                    std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
                if (!ok) {
                    Problem(*path, fmt::format("colour \"{}\" is not four numbers", name));
                }
            }
        }
        // A texture is optional: an absent or empty name asks for no file. A name that is given
        // must have a .png.
        auto texture = material->find("mainTexture");
        if (texture != material->end() && texture->is_string() && !texture->get<std::string>().empty()) {
            FileExists(texture->get<std::string>(), {".png"}, *path, "texture");
        }
    }

    // Rows' ids: integers, unique, and every required id present. Returns the ids in row order.
    std::vector<int> Ids(const Json& rows, const char* member, const std::string& where,
                         const std::vector<int>& required) {
        std::vector<int> found;
        std::set<int> seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            auto id = Int(rows[i], member, fmt::format("{} row {}", where, i));
            if (!id) {
                continue;
            }
            // A repeated id is reported but still added to the result below, so the result keeps
            // one entry per row with a readable id. A row without one adds nothing, which can
            // leave the result shorter than the list.
            if (!seen.insert(*id).second) {
                Problem(where, fmt::format("id {} appears more than once (row {})", *id, i));
            }
            found.push_back(*id);
        }
        // Missing ids are gathered first so that one message names them together. If 0..3 are
        // required and the rows hold 0 and 2, it reads "required ids missing: 1, 3".
        std::vector<int> missing;
        for (int id : required) {
            if (!seen.count(id)) {
                missing.push_back(id);
            }
        }
        if (!missing.empty()) {
            Problem(where, fmt::format("required ids missing: {}", Join(missing)));
        }
        return found;
    }

    // Keys that name enumeration members: valid, unique, and every required one present.
    std::set<std::string> Keys(const Json& rows, const char* member, const std::string& where,
                               const std::vector<std::string>& members,
                               const std::vector<std::string>& required) {
        std::set<std::string> seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            auto key = String(rows[i], member, fmt::format("{} row {}", where, i));
            if (!key) {
                continue;
            }
            // An unknown name is reported but kept out of seen, so the set returned holds valid
            // names only. A misspelt key therefore gives two messages: the unknown name here and
            // the required key it should have been below.
            if (!IsMember(members, *key)) {
                Problem(where, fmt::format("row {}: '{}' is not a known name", i, *key));
            } else if (!seen.insert(*key).second) {
                Problem(where, fmt::format("key '{}' appears more than once (row {})", *key, i));
            }
        }
        std::vector<std::string> missing;
        for (const auto& key : required) {
            if (!seen.count(key)) {
                missing.push_back(key);
            }
        }
        if (!missing.empty()) {
            std::string text;
            for (const auto& key : missing) {
                text += (text.empty() ? "" : ", ") + key;
            }
            Problem(where, fmt::format("required keys missing: {}", text));
        }
        return seen;
    }

    // String has already reported a missing or empty member, so the name is compared only when
    // there is text. The comparison is exact, including upper and lower case.
    void Enum(const Json& row, const char* member, const auto& members, const std::string& where) {
        if (auto text = String(row, member, where); text && !IsMember(members, *text)) {
            Problem(where, fmt::format("\"{}\" '{}' is not a known name", member, *text));
        }
    }

    // Tests that each member in the shape exists and has its kind. Members of the object that the
    // shape does not mention are ignored, and values are not judged, so an empty string or array
    // passes.
    void Shape(const Json& object, const std::vector<authoring::RemoteMember>& shape,
               const std::string& where) {
        for (const auto& m : shape) {
            std::string name(m.name);
            auto it = object.find(name);
            if (it == object.end()) {
                Problem(where, fmt::format("member \"{}\" is missing", name));
            } else if (!HasKind(*it, m.kind)) {
                Problem(where, fmt::format("member \"{}\" is not {}", name, KindName(m.kind)));
            }
        }
    }

    const std::string resources;
    // Held by reference: the stream must outlive the Checker.
    std::ostream& report;
    // Paths of the materials whose content has been examined, shared by all tables so that a
    // material used in several is still read once.
    std::set<std::string> checkedMaterials;
    // Filled by CheckAudioTable and read by CheckSongs. Empty means that no clip key is known, and
    // the look-ups against it are then skipped.
    std::set<std::string> musicKeys;
    // Filled in CheckTables from the skin tables. The reward and offer checks take an empty set as
    // "table not available" and skip the look-up, so one broken table does not produce a message
    // for each reference to it.
    std::set<int> ballIds, stepIds, tubeIds;
};

// Checks one row against its field list: every member is present and of its
// kind, assets exist, enumeration members are spelled as the game parses them.
class FieldChecker {
public:
    // Keeps references to the checker and the row, so it must not outlive either; the label is its
    // own copy because callers build it as a temporary.
    FieldChecker(Checker& c, const Json& row, std::string where) : c(c), row(row), where(std::move(where)) {}

    // VisitFields calls one of these overloads per field, and the field's C++ type selects it. The
    // value itself is unused. A row type with a field of a new type needs another overload here.
    void operator()(const char* name, const int&) { c.Int(row, name, where); }
    void operator()(const char* name, const bool&) { c.Bool(row, name, where); }
    void operator()(const char* name, const std::string&) { c.String(row, name, where); }
    void operator()(const char* name, const engine::Color&) { c.Colour(row, name, where); }
    void operator()(const char* name, const SpriteRef&) { c.Sprite(row, name, where); }
    void operator()(const char* name, const MaterialRef&) { c.Material(row, name, where); }
    void operator()(const char* name, const MeshRef&) {
        // Meshes are matched against the names above instead of files on disk; a missing or empty
        // name has already been reported by String.
        if (auto mesh = c.String(row, name, where); mesh && !kBuiltInMeshes.count(*mesh)) {
            c.Problem(where, fmt::format("\"{}\" '{}' is not a built-in mesh", name, *mesh));
        }
    }
    // Enumerations bring their own parser, so a name is valid here exactly when that parser
    // accepts it, with no second list of names to keep in step.
    template <class E> void operator()(const char* name, const E&, EnumText<E> text) {
        if (auto value = c.String(row, name, where); value && !text.parse(*value)) {
            c.Problem(where, fmt::format("\"{}\" '{}' is not a known name", name, *value));
        }
    }

private:
    Checker& c;
    const Json& row;
    std::string where;
};

// Checks every row of a list by the field list of Row.
template <class Row> void CheckRows(Checker& c, const Json& rows, const std::string& where) {
    // A default row is enough because the visitor looks only at the types and names of its fields;
    // the values under test come from the JSON rows.
    const Row fields{};
    for (size_t i = 0; i < rows.size(); ++i) {
        VisitFields(fields, FieldChecker(c, rows[i], fmt::format("{} row {}", where, i)));
    }
}

// Both ends are included: Range(0, 2) gives 0, 1, 2. The result is empty when last is below first,
// which makes a required list that asks for nothing.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i) {
        values.push_back(i);
    }
    return values;
}

// The clip keys run from "Level0" to "Level" followed by kTotalLevel - 1, with the menu music
// last. Raising kTotalLevel thus makes both a further audio row and a further song row required.
std::vector<std::string> MusicMembers() {
    std::vector<std::string> names;
    for (int level = 0; level < ids::kTotalLevel; ++level) {
        names.push_back(fmt::format("Level{}", level));
    }
    names.emplace_back(ids::kMenuMusic);
    return names;
}

// Keys takes vectors of std::string. The range constructor builds each string explicitly, so this
// also works for elements such as std::string_view, which do not convert on their own.
template <typename Array> std::vector<std::string> Names(const Array& array) {
    return std::vector<std::string>(array.begin(), array.end());
}

void CheckAudioTable(Checker& c) {
    const std::string where = "AudioTable";
    auto table = c.Load(where);
    if (!table)
        return;
    // Shared by music and sound rows. A track that is missing, is not an object or lacks an array
    // of paths leaves the pointer null and gets the same message as an empty array.
    auto tracks = [&c](const Json& row, const std::string& rowWhere) {
        const Json* paths = nullptr;
        if (auto track = row.find("track"); track != row.end() && track->is_object()) {
            if (auto it = track->find("resourcePaths"); it != track->end() && it->is_array()) {
                paths = &*it;
            }
        }
        if (!paths || paths->empty()) {
            c.Problem(rowWhere, "has no clip in track.resourcePaths");
            return;
        }
        for (const Json& path : *paths) {
            if (!path.is_string()) {
                c.Problem(rowWhere, "a clip path is not a string");
            } else {
                c.FileExists(path.get<std::string>(), {".ogg", ".wav", ".flac"}, rowWhere, "clip");
            }
        }
    };
    if (const Json* music = c.List(*table, "musicTracksSerializers", where)) {
        auto members = MusicMembers();
        // The same list serves as allowed and required names, so the table must hold each key
        // exactly once. The result is stored for CheckSongs, which looks up the songs' clip keys
        // in it.
        c.musicKeys = c.Keys(*music, "key", where + " music", members, members);
        for (size_t i = 0; i < music->size(); ++i) {
            tracks((*music)[i], fmt::format("{} music row {}", where, i));
        }
    }
    if (const Json* sounds = c.List(*table, "soundTracksSerializers", where)) {
        auto members = Names(ids::kSoundNames);
        c.Keys(*sounds, "key", where + " sound", members, members);
        for (size_t i = 0; i < sounds->size(); ++i) {
            std::string rowWhere = fmt::format("{} sound row {}", where, i);
            tracks((*sounds)[i], rowWhere);
            c.Bool((*sounds)[i], "isFrequently", rowWhere);
        }
    }
}

// Checks the path or paths at row[recordMember][pathMember]. Pool rows keep theirs in
// ItemPooling.resourcePaths, screen rows in settingUI.resourcePath; an array and a single string
// are both accepted in either place.
void CheckTemplates(Checker& c, const Json& row, const char* recordMember, const char* pathMember,
                    const std::string& rowWhere) {
    auto record = row.find(recordMember);
    if (record == row.end() || !record->is_object()) {
        c.Problem(rowWhere, fmt::format("has no \"{}\"", recordMember));
        return;
    }
    auto it = record->find(pathMember);
    if (it == record->end()) {
        c.Problem(rowWhere, fmt::format("has no {}.{}", recordMember, pathMember));
        return;
    }
    // Templates are built in code, so only the path's form can be checked here.
    auto check = [&](const Json& path) {
        if (!path.is_string()) {
            c.Problem(rowWhere, "a template path is not a string");
        } else {
            c.SafePath(path.get<std::string>(), rowWhere);
        }
    };
    if (it->is_array()) {
        if (it->empty())
            c.Problem(rowWhere, "has no template path");
        for (const Json& path : *it)
            check(path);
    } else {
        check(*it);
    }
}

void CheckPoolingTable(Checker& c) {
    const std::string where = "PoolingTable";
    auto table = c.Load(where);
    if (!table)
        return;
    if (const Json* rows = c.List(*table, "Serializers", where)) {
        auto members = Names(ids::kPoolKeys);
        c.Keys(*rows, "key", where, members, members);
        for (size_t i = 0; i < rows->size(); ++i) {
            CheckTemplates(c, (*rows)[i], "ItemPooling", "resourcePaths", fmt::format("{} row {}", where, i));
        }
    }
}

void CheckCanvasPrefTable(Checker& c) {
    const std::string where = "CanvasPrefTable";
    auto table = c.Load(where);
    if (!table)
        return;
    const Json* rows = c.List(*table, "Serializers", where);
    if (!rows)
        return;
    std::vector<std::string> members;
    for (const auto& screen : ids::kScreens) {
        members.emplace_back(screen.name);
    }
    c.Keys(*rows, "key", where, members, members);
    for (size_t i = 0; i < rows->size(); ++i) {
        std::string rowWhere = fmt::format("{} row {}", where, i);
        CheckTemplates(c, (*rows)[i], "settingUI", "resourcePath", rowWhere);
        // CheckTemplates has already reported a missing settingUI, so UIType is examined only when
        // the record is there.
        if (auto setting = (*rows)[i].find("settingUI");
            setting != (*rows)[i].end() && setting->is_object()) {
            c.Enum(*setting, "UIType", ids::kUITypes, rowWhere);
        }
    }
}

// The song table is generated from the song pipeline's catalogue; a table
// that no longer matches it means the tables were not rebuilt.
void CheckSongsMatchCatalogue(Checker& c, const Json& rows, const std::string& contentDir) {
    // A content folder without a catalogue has nothing to compare with, so the check is skipped
    // without a message.
    if (!fs::exists(contentDir + "/songs/catalogue.json"))
        return;
    // The reader's own messages would not be counted as problems, so they go to a throwaway stream
    // and a failure is reported once through Problem.
    std::ostringstream ignored;
    auto catalogue = authoring::ReadSongCatalogue(contentDir, ignored);
    if (!catalogue) {
        c.Problem("songs/catalogue", "does not parse, so the song table cannot be checked against it");
        return;
    }
    for (const authoring::CatalogueSong& song : *catalogue) {
        const Json* row = nullptr;
        // The search stops after the first kTotalLevel rows, the same rows in which CheckSongs
        // requires the ids. A row further down with the right id does not count as the song's row.
        for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(ids::kTotalLevel); ++i) {
            auto id = rows[i].find("id");
            if (id != rows[i].end() && IsInt(*id) && id->get<int>() == song.id) {
                row = &rows[i];
                break;
            }
        }
        // No message is needed here for an id from 0 to kTotalLevel - 1: Ids has already listed it
        // as missing in CheckSongs.
        if (!row)
            continue;
        const std::pair<const char*, const std::string*> fields[] = {{"nameSong", &song.title},
                                                                     {"nameSongReal", &song.realTitle},
                                                                     {"nameVocalist", &song.composer},
                                                                     {"nameVocalistReal", &song.realComposer},
                                                                     {"enumDifficulty", &song.difficulty}};
        for (const auto& [member, expected] : fields) {
            auto it = row->find(member);
            if (it == row->end() || !it->is_string() || it->get<std::string>() != *expected) {
                c.Problem(fmt::format("Tables/DataSong song {}", song.id),
                          fmt::format("\"{}\" differs from the catalogue ('{}'); rebuild the tables", member,
                                      *expected));
                // One differing field is enough to show that the table is stale, so each song
                // gives at most one message, for the first difference in the order above.
                break;
            }
        }
    }
}

void CheckSongs(Checker& c, const std::string& contentDir) {
    const std::string where = "Tables/DataSong";
    auto table = c.Load(where);
    if (!table)
        return;
    const Json* rows = c.List(*table, "listInfoSong", where);
    if (!rows)
        return;
    // Look-ups only read the first TotalLevel rows, so every song must be among them.
    if (rows->size() < static_cast<size_t>(ids::kTotalLevel)) {
        c.Problem(where, fmt::format("has {} rows; the song list needs {}", rows->size(), ids::kTotalLevel));
    }
    // Ids looks at the whole list it gets, so it is given a copy of the leading rows. With a limit
    // of 10, a song whose id stands only in row 10 is then reported as missing. Rows past the
    // limit still go through the field and clip checks below.
    Json firstRows = Json::array();
    for (size_t i = 0; i < rows->size() && i < static_cast<size_t>(ids::kTotalLevel); ++i) {
        firstRows.push_back((*rows)[i]);
    }
    c.Ids(firstRows, "id", where, Range(0, ids::kTotalLevel - 1));
    CheckRows<Corvantis::Data::InfoSong>(c, *rows, where);
    for (size_t i = 0; i < rows->size(); ++i) {
        auto clip = (*rows)[i].find("enumSongName");
        if (clip == (*rows)[i].end() || !clip->is_string())
            continue;
        std::string rowWhere = fmt::format("{} row {}", where, i);
        const std::string key = clip->get<std::string>();
        if (key == ids::kMenuMusic) {
            // The menu music is a valid key of the audio table, but a song must not use it as its
            // clip.
            c.Problem(rowWhere, fmt::format("\"enumSongName\" '{}' is not a song clip key", key));
        } else if (!c.musicKeys.empty() && IsMember(MusicMembers(), key) && !c.musicKeys.count(key)) {
            c.Problem(rowWhere, fmt::format("clip key '{}' has no row in AudioTable", key));
        }
    }
    CheckSongsMatchCatalogue(c, *rows, contentDir);
}

// Returns the ids as a set for later look-ups, or an empty set when the table or its list could
// not be read. Callers take the empty set to mean that references to this table cannot be checked.
std::set<int> CheckSkinTable(Checker& c, const std::string& file, const char* list,
                             const std::vector<int>& required) {
    const std::string where = "Tables/" + file;
    auto table = c.Load(where);
    if (!table)
        return {};
    const Json* rows = c.List(*table, list, where);
    if (!rows)
        return {};
    auto found = c.Ids(*rows, "Id", where, required);
    CheckRows<SkinResourceInfor>(c, *rows, where);
    // Only the step table carries this extra list of names. Its length must equal that of
    // kStepNames and its entries must be strings; the names themselves are not compared.
    if (file == "StepResourceData") {
        auto names = table->find("_stepName");
        bool ok = names != table->end() && names->is_array() && names->size() == ids::kStepNames.size() &&
                  std::all_of(names->begin(), names->end(), [](const Json& n) { return n.is_string(); });
        if (!ok) {
            c.Problem(where,
                      fmt::format("\"_stepName\" must list {} material names", ids::kStepNames.size()));
        }
    }
    return {found.begin(), found.end()};
}

// Each table is loaded in its own block, so a missing file ends only its own checks. The tables
// with ids must at least contain id 0; the tube skin list has no ids and is checked by its length.
void CheckSmallTables(Checker& c) {
    if (auto table = c.Load("Tables/LanguageResourceData")) {
        const std::string where = "Tables/LanguageResourceData";
        if (const Json* rows = c.List(*table, "languageResourceInfors", where)) {
            auto found = c.Ids(*rows, "id", where, {0});
            // The settings popup stores a row's position and looks it up as an id.
            for (size_t i = 0; i < found.size() && i < rows->size(); ++i) {
                // With ids 0, 2, 1 the message is "row 1 has id 2". The loop then stops, because a
                // single row out of place usually shifts those after it as well.
                if (found[i] != static_cast<int>(i)) {
                    c.Problem(where, fmt::format("row {} has id {}; ids must follow row order", i, found[i]));
                    break;
                }
            }
            CheckRows<LanguageResourceInfor>(c, *rows, where);
        }
    }
    if (auto table = c.Load("Tables/MusicCategoryResourceData")) {
        const std::string where = "Tables/MusicCategoryResourceData";
        if (const Json* rows = c.List(*table, "musicCategoryInfors", where)) {
            c.Ids(*rows, "Id", where, {0});
            CheckRows<MusicCategoryInfor>(c, *rows, where);
        }
    }
    if (auto table = c.Load("Tables/BackgroundResourceData")) {
        const std::string where = "Tables/BackgroundResourceData";
        if (const Json* rows = c.List(*table, "listBgrType", where)) {
            c.Ids(*rows, "id", where, {0});
            CheckRows<BackgroundType>(c, *rows, where);
        }
    }
    if (auto table = c.Load("Tables/SplineSkinData")) {
        const std::string where = "Tables/SplineSkinData";
        if (const Json* rows = c.List(*table, "skinData", where)) {
            // These skins are picked by position, so the list must reach the last position in use:
            // with a count of 4, positions 0..3 are needed. Further rows are allowed.
            if (rows->size() < static_cast<size_t>(ids::kSplineSkinCount)) {
                c.Problem(where, fmt::format("has {} rows; tube skins use positions 0..{}", rows->size(),
                                             ids::kSplineSkinCount - 1));
            }
            CheckRows<SplineSkinData::SkinData>(c, *rows, where);
        }
    }
    if (auto table = c.Load("Tables/StepTypeResourceData")) {
        const std::string where = "Tables/StepTypeResourceData";
        if (const Json* rows = c.List(*table, "listStepTypeInfo", where)) {
            c.Ids(*rows, "id", where, {0});
            CheckRows<StepTypeInfo>(c, *rows, where);
        }
    }
    if (auto table = c.Load("Tables/StepColorResourceData")) {
        const std::string where = "Tables/StepColorResourceData";
        if (const Json* rows = c.List(*table, "listStepColorResourceData", where)) {
            c.Ids(*rows, "id", where, {0});
            CheckRows<StepColorInfor>(c, *rows, where);
        }
    }
}

void CheckRewardTrack(Checker& c) {
    const std::string where = "Tables/RewardProgressData";
    auto table = c.Load(where);
    if (!table)
        return;
    const Json* rows = c.List(*table, "listReward", where);
    if (!rows)
        return;
    // Each id from 0 to kRewardTrackLength - 1 must be present; the loop below then makes sure
    // they also stand in that order.
    auto found = c.Ids(*rows, "id", where, Range(0, ids::kRewardTrackLength - 1));
    // The result popup reads rewards both by position and by id; they must agree.
    for (size_t i = 0; i < found.size() && i < static_cast<size_t>(ids::kRewardTrackLength); ++i) {
        if (found[i] != static_cast<int>(i)) {
            c.Problem(where, fmt::format("row {} has id {}; rewards must be in id order", i, found[i]));
            break;
        }
    }
    CheckRows<RewardType>(c, *rows, where);
    for (size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        std::string rowWhere = fmt::format("{} row {}", where, i);
        auto typeMember = row.find("typeMode");
        auto idMember = row.find("idInReward");
        if (typeMember == row.end() || !typeMember->is_string() || idMember == row.end() || !IsInt(*idMember))
            continue;
        const std::string type = typeMember->get<std::string>();
        const int id = idMember->get<int>();
        if (type == "Skin") {
            // A "Skin" reward refers to the ball skins and a "Step" reward to the step skins. The
            // sets come from the tables checked earlier, and an empty one switches the look-up
            // off.
            if (!c.ballIds.empty() && !c.ballIds.count(id)) {
                c.Problem(rowWhere, fmt::format("rewards ball skin {}, which the skin table lacks", id));
            }
        } else if (type == "Step") {
            if (!c.stepIds.empty() && !c.stepIds.count(id)) {
                c.Problem(rowWhere, fmt::format("rewards step skin {}, which the step table lacks", id));
            }
        } else {
            c.Problem(rowWhere, fmt::format("\"typeMode\" '{}' must be Skin or Step", type));
        }
    }
}

void CheckSpinTable(Checker& c) {
    const std::string where = "Tables/SpinConfigResources";
    auto table = c.Load(where);
    if (!table)
        return;
    // Int has already reported a missing or non-integer value, so only a value that could be read
    // is compared with 0.
    if (auto reset = c.Int(*table, "_timeResetSpin", where); reset && *reset <= 0) {
        c.Problem(where, "\"_timeResetSpin\" must be positive");
    }
    const Json* pieces = c.List(*table, "_config", where);
    if (!pieces)
        return;
    if (pieces->size() < 2 || pieces->size() > 12) {
        c.Problem(where, fmt::format("the wheel needs 2 to 12 pieces, not {}", pieces->size()));
    }
    // Sums the valid rates only; a missing or negative one is reported and left out. The rates
    // need not add up to a fixed total such as 1 or 100, as the check at the end asks only for a
    // sum above 0.
    double totalRate = 0;
    for (size_t i = 0; i < pieces->size(); ++i) {
        const Json& piece = (*pieces)[i];
        std::string rowWhere = fmt::format("{} piece {}", where, i);
        auto rate = piece.find("_rate");
        if (rate == piece.end() || !rate->is_number() || rate->get<double>() < 0) {
            c.Problem(rowWhere, "\"_rate\" must be a number at or above 0");
        } else {
            totalRate += rate->get<double>();
        }
        const Json* rewards = c.List(piece, "_rewards", rowWhere);
        if (!rewards)
            continue;
        if (rewards->empty()) {
            c.Problem(rowWhere, "has no reward");
            continue;
        }
        // The first reward stands for the piece; entries after it are not examined.
        const Json& reward = rewards->front();
        c.Enum(reward, "_type", std::array<std::string_view, 2>{"Currency", "Item"}, rowWhere);
        c.Enum(reward, "_currencyType", std::array<std::string_view, 3>{"None", "Gold", "Diamond"}, rowWhere);
        c.Enum(reward, "_itemTypes", std::array<std::string_view, 5>{"None", "Skin", "Song", "Tube", "Step"},
               rowWhere);
        if (auto value = c.Int(reward, "_rewardValue", rowWhere); value && *value < 0) {
            c.Problem(rowWhere, "\"_rewardValue\" is negative");
        }
    }
    // A wheel without pieces has already been reported by the size check, so the sum is judged
    // only when there are some.
    if (!pieces->empty() && totalRate <= 0) {
        c.Problem(where, "every piece has rate 0, so nothing can be won");
    }
}

// An offer list must name existing items, and the per-item arrays must cover
// the index the shop reads for each of them.
void CheckOffer(Checker& c, const Json& record, const char* key, const char* listName,
                const std::set<int>& known, int indexOffset) {
    const std::string where = std::string("RemoteDefaults ") + key;
    auto list = record.find(listName);
    if (list == record.end() || !HasKind(*list, JsonKind::IntArray))
        return;
    // Highest array index the offers need. Offers {1, 5} with an offset of 1 read entries 0 and 4,
    // so each per-item array needs 5 entries; with an offset of 0 they would need 6. The start
    // value of -1 lets an empty offer list do with empty arrays.
    int maxIndex = -1;
    for (const Json& v : *list) {
        int id = v.get<int>();
        if (!known.empty() && !known.count(id)) {
            c.Problem(where, fmt::format("offers id {}, which its table lacks", id));
        }
        maxIndex = std::max(maxIndex, id - indexOffset);
    }
    for (const char* perItem : {"Cost", "ListAdsTarget"}) {
        auto array = record.find(perItem);
        if (array == record.end() || !HasKind(*array, JsonKind::IntArray))
            continue;
        // The size is cast to int because maxIndex can be -1. Compared as unsigned, -1 would turn
        // into the largest value and any array would count as too short.
        if (static_cast<int>(array->size()) <= maxIndex) {
            c.Problem(where, fmt::format("\"{}\" has {} entries; offered ids need {}", perItem, array->size(),
                                         maxIndex + 1));
        }
        for (const Json& v : *array) {
            if (v.get<int>() < 0) {
                c.Problem(where, fmt::format("\"{}\" holds a negative value", perItem));
                // One message per array is enough, however many negative values it holds.
                break;
            }
        }
    }
}

void CheckRemoteDefaults(Checker& c) {
    const std::string where = "RemoteDefaults";
    auto defaults = c.Load(where);
    if (!defaults)
        return;
    // The shapes come from one shared list, so a record added there is required here without a
    // change to this loop. A missing record is reported once, not member by member.
    for (const auto& shape : authoring::RemoteRecordShapes()) {
        std::string key(shape.key);
        auto record = defaults->find(key);
        if (record == defaults->end() || !record->is_object()) {
            c.Problem(where, fmt::format("key \"{}\" is missing", key));
            continue;
        }
        c.Shape(*record, shape.members, where + " " + key);
    }
    // Gives null for a key that is missing or is not an object; the loop above covers the shapes'
    // keys, so the offer checks are simply skipped.
    auto get = [&](const char* key) -> const Json* {
        auto it = defaults->find(key);
        return it != defaults->end() && it->is_object() ? &*it : nullptr;
    };
    // The offset is the difference between an offered id and its place in the cost and ad arrays:
    // ball skin n uses entry n - 1, while step and tube skin n uses entry n. Both step records are
    // checked against the same step table.
    if (const Json* skin = get("SkinConfig"))
        CheckOffer(c, *skin, "SkinConfig", "ListTotalSkin", c.ballIds, 1);
    if (const Json* step = get("StepConfig1"))
        CheckOffer(c, *step, "StepConfig1", "ListTotalStep", c.stepIds, 0);
    if (const Json* step = get("StepConfig"))
        CheckOffer(c, *step, "StepConfig", "ListTotalStep", c.stepIds, 0);
    if (const Json* tube = get("TubeConfig"))
        CheckOffer(c, *tube, "TubeConfig", "ListTotalTube", c.tubeIds, 0);
}

// Checks two independent files; each has its own block, so the analytics settings are examined
// even when the services settings do not load.
void CheckServicesSettings(Checker& c) {
    if (auto settings = c.Load("VarnelSettings")) {
        const std::string where = "VarnelSettings";
        c.Shape(*settings, authoring::ServicesSettingsShape(), where);
        c.Enum(*settings, "store",
               std::array<std::string_view, 4>{"None", "GooglePlay", "AppleAppstore", "AmazonAppstore"},
               where);
        c.Enum(*settings, "mmpType",
               std::array<std::string_view, 4>{"None", "Appsflyer", "Adjust", "Singular"}, where);
        c.Enum(*settings, "mediationType",
               std::array<std::string_view, 4>{"None", "Admob", "Applovin", "IronSource"}, where);
        for (const char* groups : {"admobAppOpenID", "admobInterstitialID"}) {
            const Json* list = c.List(*settings, groups, where);
            if (!list)
                continue;
            for (size_t i = 0; i < list->size(); ++i) {
                std::string rowWhere = fmt::format("{} {} group {}", where, groups, i);
                // Without this test a group that is not an object would be reported twice below,
                // once for each member it lacks.
                if (!(*list)[i].is_object()) {
                    c.Problem(rowWhere, "is not an object");
                    continue;
                }
                c.String((*list)[i], "placement", rowWhere);
                c.Shape((*list)[i], {{"adsIds", JsonKind::StringArray}}, rowWhere);
            }
        }
    }
    if (auto analytics = c.Load("VarnelAnalyticsSettings")) {
        const std::string where = "VarnelAnalyticsSettings";
        // Checks a set of flags written as an array of names. The kind test has to come first,
        // since reading a name from an element that is not a string throws. An empty array is
        // accepted.
        auto flags = [&](const char* member, std::vector<std::string> members) {
            auto it = analytics->find(member);
            if (it == analytics->end() || !HasKind(*it, JsonKind::StringArray)) {
                c.Problem(where, fmt::format("\"{}\" must be an array of names", member));
                return;
            }
            for (const Json& name : *it) {
                if (!IsMember(members, name.get<std::string>())) {
                    c.Problem(where,
                              fmt::format("\"{}\" holds unknown name '{}'", member, name.get<std::string>()));
                }
            }
        };
        flags("trackingTypes", {"None", "Firebase", "AppMetrica", "AppFlyer", "Dummy", "Everything"});
        flags("mmpTypes", {"None", "Adjust", "AirBridge", "Everything"});
        auto adjust = analytics->find("adjustSettings");
        if (adjust == analytics->end() || !adjust->is_object()) {
            c.Problem(where, "\"adjustSettings\" is missing");
        } else {
            // Only presence and kind are required, so both tokens may be left as empty strings.
            c.Shape(*adjust, {{"appTokenAndroid", JsonKind::String}, {"appTokenIos", JsonKind::String}},
                    where + " adjustSettings");
        }
    }
}

// Walks from the platform and adapter choice down to the single ad units. Both adapter sections
// must be present whichever one is chosen as primary, and so must each of their lists, although a
// list may be empty.
void CheckSdkAdSettings(Checker& c) {
    const std::string where = "VarnelAdSettings_Android";
    auto asset = c.Load(where);
    if (!asset)
        return;
    const std::array<std::string_view, 3> networks = {"None", "Admob", "IronSource"};
    const std::vector<std::string> adTypes = {"banner",        "collapsible",      "interstitial",
                                              "native",        "rewarded",         "app_open",
                                              "native_banner", "native_fullscreen"};
    const std::array<std::string_view, 7> positions = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                                       "BottomLeft", "BottomRight", "Center"};
    c.Enum(*asset, "CurrentPlatform", std::array<std::string_view, 3>{"Windows", "Android", "IOS"}, where);
    auto settings = asset->find("Settings");
    if (settings == asset->end() || !settings->is_object()) {
        c.Problem(where, "\"Settings\" is missing");
        return;
    }
    c.Bool(*settings, "SetupManually", where);
    c.Enum(*settings, "PrimaryAdapter", networks, where);
    if (const Json* secondary = c.List(*settings, "SecondaryAdapters", where)) {
        for (const Json& name : *secondary) {
            // The kind test guards the read after it: get<std::string>() throws on a value that is
            // not a string.
            if (!name.is_string() || !IsMember(networks, name.get<std::string>())) {
                c.Problem(where, "\"SecondaryAdapters\" holds an unknown network");
            }
        }
    }
    // Pairs each adapter section with the unit lists it must have. LevelPlaySettings needs only
    // three of them, so a list name added for one adapter does not become required for the other.
    const std::pair<const char*, std::vector<const char*>> adapters[] = {
        {"AdmobSettings",
         {"Banners", "Interstitials", "Rewards", "Natives", "AppOpens", "NativeBanners", "NativeFullScreens",
          "Collapsibles"}},
        {"LevelPlaySettings", {"Banners", "Interstitials", "Rewards"}}};
    for (const auto& [adapter, lists] : adapters) {
        const std::string adapterWhere = where + " " + adapter;
        auto it = settings->find(adapter);
        if (it == settings->end() || !it->is_object()) {
            c.Problem(where, fmt::format("\"{}\" is missing", adapter));
            continue;
        }
        // The last argument allows an empty key: the member must be there, but it may be left
        // blank. The Id and Key of each unit below must have text.
        c.String(*it, "AppKey", adapterWhere, true);
        auto types = it->find("AdTypes");
        if (types == it->end() || !HasKind(*types, JsonKind::StringArray)) {
            c.Problem(adapterWhere, "\"AdTypes\" must be an array of ad type names");
        } else {
            for (const Json& name : *types) {
                if (!IsMember(adTypes, name.get<std::string>())) {
                    c.Problem(adapterWhere,
                              fmt::format("\"AdTypes\" holds unknown name '{}'", name.get<std::string>()));
                }
            }
        }
        for (const char* list : lists) {
            const Json* units = c.List(*it, list, adapterWhere);
            if (!units)
                continue;
            for (size_t i = 0; i < units->size(); ++i) {
                const Json& unit = (*units)[i];
                std::string unitWhere = fmt::format("{} {} {}", adapterWhere, list, i);
                if (!unit.is_object()) {
                    c.Problem(unitWhere, "is not an object");
                    continue;
                }
                c.String(unit, "Id", unitWhere);
                c.String(unit, "Key", unitWhere);
                // Position is optional, so only a unit that has it gets it checked against the
                // known names.
                if (unit.contains("Position")) {
                    c.Enum(unit, "Position", positions, unitWhere);
                }
            }
        }
    }
}

void CheckSpriteBorders(Checker& c) {
    const std::string where = "Sprites/SpriteBorders";
    auto borders = c.Load(where);
    if (!borders)
        return;
    // The member names are themselves sprite paths without the .png, so an entry left behind after
    // its sprite was removed or renamed is reported.
    for (const auto& [sprite, entry] : borders->items()) {
        c.FileExists(sprite, {".png"}, where, "sprite");
        auto border = entry.is_object() ? entry.find("border") : entry.end();
        // The order of the tests matters: the iterator may be read only once the entry is known to
        // be an object that has the member. An array of three values, a fraction or a negative
        // number all fail.
        bool ok = entry.is_object() && border != entry.end() && border->is_array() && border->size() == 4 &&
                  std::all_of(border->begin(), border->end(),
                              [](const Json& v) { return IsInt(v) && v.get<int>() >= 0; });
        if (!ok) {
            c.Problem(where, fmt::format("'{}' needs \"border\": four whole numbers of pixels", sprite));
        }
    }
}

} // namespace

// Runs all checks whatever the earlier ones found, then adds one closing line to the report. The
// folder given must hold Resources/; the song comparison also uses songs/ when it has a catalogue.
// True only when no problem was counted.
bool CheckTables(const std::string& contentDir, std::ostream& report) {
    Checker c(contentDir, report);
    CheckAudioTable(c);
    CheckPoolingTable(c);
    CheckCanvasPrefTable(c);
    // Must follow CheckAudioTable: without the music keys collected there, missing clip rows would
    // go unnoticed.
    CheckSongs(c, contentDir);
    // The three id sets must be filled before CheckRewardTrack and CheckRemoteDefaults run. Called
    // earlier, those would find empty sets and skip their look-ups without a message.
    c.ballIds = CheckSkinTable(c, "SkinResourceData", "SkinResourceInfors",
                               Range(ids::kFirstBallSkin, ids::kTotalSkin));
    c.stepIds =
        CheckSkinTable(c, "StepResourceData", "StepResourceInfors", Range(0, ids::kStepSkinCount - 1));
    c.tubeIds = CheckSkinTable(c, "TubeResourceData", "TubeResourceInfors",
                               Range(ids::kFirstTubeSkin, ids::kLastTubeSkin));
    CheckSmallTables(c);
    CheckRewardTrack(c);
    CheckSpinTable(c);
    CheckRemoteDefaults(c);
    CheckServicesSettings(c);
    CheckSdkAdSettings(c);
    CheckSpriteBorders(c);
    if (c.problems == 0) {
        report << "tables: all content tables are valid\n";
    } else {
        report << "tables: " << c.problems << " problem(s) found\n";
    }
    return c.problems == 0;
}
