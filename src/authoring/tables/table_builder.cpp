/*
 * Generates the game's data tables and the material files they refer to, as JSON under the content
 * folder's Resources. BuildTables reads the song catalogue, then passes one Writer through a
 * series of functions, each of which builds its tables in memory and writes them out. The Writer
 * carries the shared state: the root folder, the progress callback and a success flag that one
 * failed write clears for good. Table rows and the files they name are tied together by path
 * helpers, so a path must be changed in its helper and not at one of its uses.
 */
#include "authoring/tables/table_builder.h"

#include "engine/core/file_io.h"

#include "authoring/tables/content_ids.h"
#include "authoring/tables/skin_looks.h"
#include "authoring/tables/song_catalogue.h"
#include "game/config/content_tables.h"
#include "game/config/data_song.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace authoring {
namespace {

using Json = nlohmann::ordered_json;
namespace ids = content_ids;

// Keeps going after a failure: a file that cannot be written is reported and clears ok, and the
// caller carries on with the next one. One run therefore names every file that failed, and the
// result is read from ok at the end.
class Writer {
public:
    // The callback is held by reference, so it must outlive the Writer. BuildTables meets this by
    // creating the Writer inside the call that received the callback.
    Writer(std::string resourcesDir, const Progress& progress)
        : root(std::move(resourcesDir)), progress(progress) {}

    // path is a resource path without extension ("Tables/DataSong").
    void Write(const std::string& resourcePath, const Json& json) {
        std::string file = root + "/" + resourcePath + ".json";
        std::string error;
        std::filesystem::path folder = std::filesystem::path(file).parent_path();
        // The folder has to exist before the file can be written. If making it fails, the || skips
        // the write and error still describes the folder problem.
        if (!engine::EnsureFolder(folder.string(), &error) ||
            !engine::WriteFileAtomic(file, json.dump(2) + "\n", &error)) {
            Report(fmt::format("tables: cannot write {}: {}", file, error));
            ok = false;
            return;
        }
        Report(fmt::format("tables: wrote {}", resourcePath));
    }

    // A caller may pass an empty callback; the lines are then dropped.
    void Report(const std::string& line) const {
        if (progress) {
            progress(line);
        }
    }

    // Starts true and is never set back to true, so a later success cannot hide an earlier
    // failure.
    bool ok = true;

private:
    std::string root;
    const Progress& progress;
};

// Material colours are linear floats and may exceed 1 (emission is HDR).
Json Colour(const Rgb& c, double scale = 1.0, double alpha = 1.0) {
    // Maps a 0..255 channel to a float, scales it and rounds to three decimals, which keeps the
    // written files short and stable. For example 128 gives 0.502 at scale 1 and 1.004 at scale 2.
    // Alpha is passed through without scaling or rounding.
    auto f = [scale](int v) { return std::round(v / 255.0 * scale * 1000.0) / 1000.0; };
    return Json::array({f(c.r), f(c.g), f(c.b), alpha});
}

// shader is one of the engine's: "Standard" (lit), "Neon" (lit, always
// glowing through "_Emission_Color"), "Unlit", "Sprites/Default", "Additive".
Json Material(const std::string& shader, const Json& colours, std::vector<std::string> keywords,
              const Json& floats, const std::string& mainTexture = "") {
    // ordered_json keeps keys in the order they are added, so each material file lists its fields
    // in this order. A material without a texture still gets the mainTexture key, holding an empty
    // string.
    Json m;
    m["shader"] = shader;
    m["colors"] = colours;
    m["floats"] = floats;
    m["keywords"] = keywords;
    m["mainTexture"] = mainTexture;
    return m;
}

// The path helpers serve both as the file name handed to Writer and as the reference stored in the
// table row, which is what keeps the two equal.
std::string BallMaterialPath(int id) {
    return fmt::format("Materials/Balls/Ball{}", id);
}
// The light look has its own file beside the dark one: "Vip2" gives Materials/Steps/Vip2 and
// Materials/Steps/Vip2_Light.
std::string StepMaterialPath(const std::string& name, bool light) {
    return fmt::format("Materials/Steps/{}{}", name, light ? "_Light" : "");
}
std::string TubeMaterialPath(int id) {
    return fmt::format("Materials/Tubes/Line{}", id);
}
std::string SplineMaterialPath(int index) {
    return fmt::format("Materials/Splines/Spline{}", index);
}
std::string BackgroundMaterialPath(int id) {
    return fmt::format("Materials/Backgrounds/Bgr{}", id);
}

// Tables store colours from bytes, unlike the scaled floats in materials. The casts keep the low
// eight bits, so channels must lie in 0..255; 256 would turn into 0.
engine::Color TableColour(const Rgb& c) {
    return engine::Color::FromBytes(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                    static_cast<std::uint8_t>(c.b));
}

// Shared by the ball, step and tube tables. Skins that look the same in both modes pass one
// material path twice, so MaterialLight is filled for them too. The light argument is the colour
// for the row's ColorLight field, not the colour of the light look.
SkinResourceInfor SkinRow(int id, std::string icon, std::string material, std::string materialLight,
                          const Rgb& light) {
    SkinResourceInfor row;
    row.Id = id;
    row.Icon = SpriteRef(std::move(icon));
    row.Material = MaterialRef(std::move(material));
    row.MaterialLight = MaterialRef(std::move(materialLight));
    row.ColorLight = TableColour(light);
    return row;
}

// A linear search, which is enough for the short id lists it is used on. An id absent from the
// list is an ordinary answer and not an error.
bool Contains(const auto& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Each level's key doubles as its file name, so level 4 has key "Level4" and path Audio/Level4.
// WriteSongTable builds the same "Level" names when it links songs to music, so the two formats
// must change together.
void WriteAudioTable(Writer& out) {
    Json music = Json::array();
    for (int level = 0; level < ids::kTotalLevel; ++level) {
        std::string key = fmt::format("Level{}", level);
        // Json::array is spelled out because plain braces around a single value may be read as
        // that value, and resourcePaths has to be a list even with one path.
        music.push_back({{"key", key}, {"track", {{"resourcePaths", Json::array({"Audio/" + key})}}}});
    }
    // The menu track is the exception to the naming rule: its key comes from the content ids but
    // its file is Audio/BGUI.
    music.push_back({{"key", ids::kMenuMusic}, {"track", {{"resourcePaths", Json::array({"Audio/BGUI"})}}}});
    Json sounds = Json::array();
    for (std::string_view name : ids::kSoundNames) {
        // ButtonClick is the one sound marked as frequent; the comparison writes false for the
        // others.
        sounds.push_back({{"key", name},
                          {"track", {{"resourcePaths", Json::array({"Audio/" + std::string(name)})}}},
                          {"isFrequently", name == "ButtonClick"}});
    }
    out.Write("AudioTable", {{"musicTracksSerializers", music}, {"soundTracksSerializers", sounds}});
}

// Every pool key names its own resource under Pooling/, so adding a key to the content ids also
// calls for a resource of that name.
void WritePoolingTable(Writer& out) {
    Json rows = Json::array();
    for (std::string_view key : ids::kPoolKeys) {
        rows.push_back({{"key", key},
                        {"ItemPooling", {{"resourcePaths", Json::array({"Pooling/" + std::string(key)})}}}});
    }
    out.Write("PoolingTable", {{"Serializers", rows}});
}

// The screen's name is both the lookup key and the resource name under UI/, while its layer is
// copied from the content ids unchanged.
void WriteCanvasPrefTable(Writer& out) {
    Json rows = Json::array();
    for (const auto& screen : ids::kScreens) {
        rows.push_back(
            {{"key", screen.name},
             {"settingUI", {{"UIType", screen.layer}, {"resourcePath", "UI/" + std::string(screen.name)}}}});
    }
    out.Write("CanvasPrefTable", {{"Serializers", rows}});
}

// Keeps the order of songs, which the catalogue reader delivers sorted by id with no gaps. The
// paths are written whether or not the cover pictures exist; nothing here checks for them.
void WriteSongTable(Writer& out, const std::vector<CatalogueSong>& songs) {
    using namespace Corvantis::Data;
    DataSong table;
    for (const CatalogueSong& song : songs) {
        InfoSong row;
        row.id = song.id;
        row.nameSong = song.title;
        row.nameVocalist = song.composer;
        row.nameSongReal = song.realTitle;
        row.nameVocalistReal = song.realComposer;
        // Four covers per song: square and circle, each for the shown title and for the real
        // title.
        row.songIcon = SpriteRef(SongCoverPath(song.id, false, false));
        row.songCircleIcon = SpriteRef(SongCoverPath(song.id, true, false));
        row.songIconReal = SpriteRef(SongCoverPath(song.id, false, true));
        row.songCircleIconReal = SpriteRef(SongCoverPath(song.id, true, true));
        // The id is turned into a music name by parsing its text form. A level that has no such
        // name gets None instead of stopping the build.
        row.enumSongName = Varnel::Audio::ParseMusicName(fmt::format("Level{}", song.id))
                               .value_or(Varnel::Audio::eMusicName::None);
        // The catalogue reader has already mapped unknown difficulties to Medium.
        row.enumDifficulty = ParseDifficulty(song.difficulty).value_or(eDifficulty::Medium);
        table.listInfoSong.push_back(std::move(row));
    }
    out.Write("Tables/DataSong", table.ToJson());
}

// A ball has one material for both the dark and the light look. The material files are written
// while the rows are collected, and the table that refers to them comes last.
void WriteBallSkins(Writer& out) {
    SkinResourceData table;
    for (const BallLook& look : BallLooks()) {
        table.SkinResourceInfors.push_back(SkinRow(look.id, BallIconPath(look.id), BallMaterialPath(look.id),
                                                   BallMaterialPath(look.id), look.primary));
        // The base colour is the primary moved a quarter of the way to the secondary, while the
        // glow is the pure primary at 1.5 times strength, so a full channel of 255 becomes 1.5.
        Json colours = {{"_Color", Colour(look.primary.Mix(look.secondary, 0.25))},
                        {"_EmissionColor", Colour(look.primary, 1.5)}};
        out.Write(BallMaterialPath(look.id),
                  Material("Standard", colours, {"_EMISSION"}, {{"_Metallic", 0.1}, {"_Glossiness", 0.8}}));
    }
    out.Write("Tables/SkinResourceData", table.ToJson());
}

// Each step look produces two materials, and its row points to both. The files are named after
// materialName and not the id, so two looks sharing a name would overwrite each other's files,
// whereas the icon still goes by id.
void WriteStepSkins(Writer& out) {
    StepResourceData table;
    for (const StepLook& look : StepLooks()) {
        table.StepResourceInfors.push_back(SkinRow(look.id, StepIconPath(look.id),
                                                   StepMaterialPath(look.materialName, false),
                                                   StepMaterialPath(look.materialName, true), look.glow));
        // Metallic and smoothness do not depend on the look, so one object feeds both materials.
        Json floats = {{"_Metallic", look.metallic}, {"_Glossiness", look.smoothness}};
        out.Write(StepMaterialPath(look.materialName, false),
                  Material("Standard",
                           {{"_Color", Colour(look.dark)}, {"_EmissionColor", Colour(look.glow, 0.6)}},
                           {"_EMISSION"}, floats));
        // The light look is lit by the scene, not glowing: no emission.
        out.Write(StepMaterialPath(look.materialName, true),
                  Material("Standard",
                           {{"_Color", Colour(look.light)}, {"_EmissionColor", Colour({0, 0, 0})}}, {},
                           floats));
    }
    // std::copy does no bounds check, so _stepName needs room for as many entries as kStepNames
    // has.
    std::copy(ids::kStepNames.begin(), ids::kStepNames.end(), table._stepName.begin());
    out.Write("Tables/StepResourceData", table.ToJson());
}

// Tubes and splines share the TubeLook type and the same material recipe but go to separate
// tables. A tube row carries its id, while a spline row carries none, so the order of SplineLooks
// is part of the data.
void WriteTubeSkins(Writer& out) {
    TubeResourceData table;
    for (const TubeLook& look : TubeLooks()) {
        table.TubeResourceInfors.push_back(SkinRow(look.id, TubeIconPath(look.id), TubeMaterialPath(look.id),
                                                   TubeMaterialPath(look.id), look.glow));
        // The glow is doubled, so a full channel is written as 2.0. The property is
        // "_Emission_Color" here, not the "_EmissionColor" that the Standard materials use.
        out.Write(TubeMaterialPath(look.id),
                  Material("Neon",
                           {{"_Color", Colour(look.body)}, {"_Emission_Color", Colour(look.glow, 2.0)}},
                           {"_EMISSION"}, {{"_Metallic", 0.0}, {"_Glossiness", 0.7}}));
    }
    out.Write("Tables/TubeResourceData", table.ToJson());

    SplineSkinData splines;
    for (const TubeLook& look : SplineLooks()) {
        // Rows are read by position; the body's glow is skinColor scaled up by the level.
        SplineSkinData::SkinData row;
        // The mesh alternates with the id: 0 is a Sphere, 1 a Cylinder, 2 a Sphere again.
        row.skinMesh = MeshRef(look.id % 2 == 0 ? "Sphere" : "Cylinder");
        // File names follow look.id while readers count positions, so the ids have to run from 0
        // in list order to match.
        row.skinMaterial = MaterialRef(SplineMaterialPath(look.id));
        // The table keeps the plain glow colour; the doubled one goes into the material alone.
        row.skinColor = TableColour(look.glow);
        row.skinSprite = SpriteRef(SplineIconPath(look.id));
        splines.skinData.push_back(std::move(row));
        out.Write(SplineMaterialPath(look.id),
                  Material("Neon",
                           {{"_Color", Colour(look.body)}, {"_Emission_Color", Colour(look.glow, 2.0)}},
                           {"_EMISSION"}, {{"_Metallic", 0.0}, {"_Glossiness", 0.7}}));
    }
    out.Write("Tables/SplineSkinData", splines.ToJson());
}

// These tables need little more than copying from the shared looks, so they are grouped together.
// Backgrounds are the exception, since each of them also needs a material file.
void WriteSmallTables(Writer& out) {
    LanguageResourceData languages;
    // The position in the list becomes the language id. Inserting a name in the middle would
    // renumber the ones after it, so new names belong at the end.
    for (size_t i = 0; i < LanguageNames().size(); ++i) {
        languages.languageResourceInfors.push_back({static_cast<int>(i), LanguageNames()[i]});
    }
    out.Write("Tables/LanguageResourceData", languages.ToJson());

    MusicCategoryResourceData categories;
    for (const NamedLook& look : CategoryLooks()) {
        // The sprite file uses the lower-case name while the row keeps the original spelling for
        // display: a category "Rock" would point to Sprites/Categories/rock.
        std::string file = look.name;
        std::transform(file.begin(), file.end(), file.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        categories.musicCategoryInfors.push_back(
            {look.id, look.name, SpriteRef("Sprites/Categories/" + file)});
    }
    out.Write("Tables/MusicCategoryResourceData", categories.ToJson());

    BackgroundResourceData backgrounds;
    for (const BackgroundLook& look : BackgroundLooks()) {
        // One path serves both the row's sprite and the material's main texture, so the two show
        // the same picture.
        std::string sprite = fmt::format("Sprites/Backgrounds/bgr{}", look.id);
        backgrounds.listBgrType.push_back(
            {look.id, look.isLight, MaterialRef(BackgroundMaterialPath(look.id)), SpriteRef(sprite)});
        // The look's top, bottom and accent colours do not go into the material; it is plain white
        // and takes its picture from the texture. Json::object() makes floats an empty object,
        // where empty braces would give null.
        out.Write(BackgroundMaterialPath(look.id),
                  Material("Unlit", {{"_Color", Colour({255, 255, 255})}}, {}, Json::object(), sprite));
    }
    out.Write("Tables/BackgroundResourceData", backgrounds.ToJson());

    // Step types and step colours are rows only, with sprites named by id. They have no material
    // files of their own.
    StepTypeResourceData types;
    for (const NamedLook& look : StepTypeLooks()) {
        types.listStepTypeInfo.push_back(
            {look.id, look.name, SpriteRef(fmt::format("Sprites/StepTypes/steptype{}", look.id))});
    }
    out.Write("Tables/StepTypeResourceData", types.ToJson());

    StepColorResourceData colours;
    for (const NamedLook& look : StepColorLooks()) {
        colours.listStepColorResourceData.push_back(
            {look.id, TableColour(look.colour),
             SpriteRef(fmt::format("Sprites/StepColors/stepcolor{}", look.id))});
    }
    out.Write("Tables/StepColorResourceData", colours.ToJson());
}

// The track grants the skins the shop sends players to "play more" for.
void WriteRewardTrack(Writer& out) {
    struct Reward {
        eTypeReward type;
        int id;
    };
    constexpr eTypeReward kSkin = eTypeReward::Skin, kStep = eTypeReward::Step;
    // The entries are in track order, and their number must match kRewardTrackLength: too many do
    // not compile, while too few would leave zeroed rewards at the end. The ids are typed by hand,
    // so a change to the play-more lists in the content ids has to be repeated here.
    const Reward rewards[ids::kRewardTrackLength] = {{kSkin, 10}, {kStep, 5},  {kSkin, 14}, {kSkin, 23},
                                                     {kStep, 6},  {kSkin, 25}, {kSkin, 27}, {kStep, 7},
                                                     {kSkin, 29}, {kSkin, 30}};
    RewardProgressData track;
    for (int i = 0; i < ids::kRewardTrackLength; ++i) {
        const Reward& r = rewards[i];
        // The index i becomes the row's own number, separate from the id of the skin it grants.
        // Whatever is not a Skin gets a step icon, so a third reward type would need its own
        // branch.
        track.listReward.push_back(
            {i, SpriteRef(r.type == kSkin ? BallIconPath(r.id) : StepIconPath(r.id)), r.type, r.id});
    }
    out.Write("Tables/RewardProgressData", track.ToJson());
}

// Builds the wheel's eight pieces in order. A currency piece names a currency and has item "None";
// an item piece does the reverse. Each piece holds its reward in a one-element list, so the format
// has room for several rewards per piece.
void WriteSpinTable(Writer& out) {
    auto piece = [](const char* type, const char* currency, const char* item, int value, double rate) {
        Json reward = {
            {"_type", type}, {"_currencyType", currency}, {"_itemTypes", item}, {"_rewardValue", value}};
        return Json{{"_rewards", Json::array({reward})}, {"_rate", rate}};
    };
    // The rates add up to 124, so they cannot be read as percentages. Equal pieces are listed
    // separately because each entry is a piece of its own: one Gold appears twice at rate 30.
    Json config =
        Json::array({piece("Currency", "Gold", "None", 1, 30), piece("Item", "None", "Skin", 1, 8),
                     piece("Currency", "Gold", "None", 2, 20), piece("Item", "None", "Song", 1, 12),
                     piece("Currency", "Gold", "None", 3, 10), piece("Item", "None", "Step", 1, 8),
                     piece("Currency", "Gold", "None", 1, 30), piece("Item", "None", "Song", 2, 6)});
    // The reset time is written in seconds: 6 * 3600 = 21600, which is six hours.
    out.Write("Tables/SpinConfigResources", {{"_timeResetSpin", 6 * 3600}, {"_config", config}});
}

// Both ends are included, so Range(0, 6) has seven entries. A first above last gives an empty
// array, not null.
Json Range(int first, int last) {
    Json list = Json::array();
    for (int i = first; i <= last; ++i) {
        list.push_back(i);
    }
    return list;
}

// Collects the default for each remote setting in one file, grouped by the key under which it is
// looked up. Most groups are fixed values; the ball and step groups are worked out from the id
// lists in the content ids, so prices and lists follow when those change.
void WriteRemoteDefaults(Writer& out) {
    // Numbers with a decimal point are stored as floats and written as 30.0, while counts stay
    // whole. Keep that form when editing, as it fixes the type in the file.
    Json api = {{"IsEnableDebug", true},
                {"UseGDPR", false},
                {"InterstitialInterval", 30.0},
                {"AdmobInterstitialInterval", 30.0},
                {"TimeLoading", 3.0},
                {"AppOpenAfterAds", false},
                {"LevelStartShowInter", 2},
                {"LevelStartShowBanner", 1},
                {"LevelStartShowNative", 2},
                {"BannerSizeId", 0},
                {"VersionNewApp", RINGSTEP_VERSION},
                {"UseCollapsibleBanner", false},
                {"UseInterAdmob", true},
                {"UseInterAdmobResume", false},
                {"UserInterPlaygame", true},
                {"UserInterEndLevel", true},
                {"CollapsibleBannerInterval", 30.0},
                {"ShowAppOpenSplash", false},
                {"LevelStartShowCollapsibleBanner", 3},
                {"LevelStartShowPubScaleNative", 2},
                {"LevelStartShowAppOpen", 2},
                {"AppOpenInterval", 30.0},
                {"ShowInterSplash", 1},
                {"MaxTimeWaitLoadAdsSceneStart", 5.0},
                {"MaxTimeWaitLoadAppOpenSceneStart", 5.0},
                {"ShowAOAWhenLoadFailInterStartGame", false},
                {"IsShowAppOpenInResumePosition", true}};
    Json game = {{"NoInternetBlock", false}, {"useAdsIngame", false},       {"ShowMoregameVictory", false},
                 {"useAppopenFloor", false}, {"BonusDiamondRewardAds", 10}, {"UseImageSongReal", false},
                 {"UseRevive", true},        {"EventNoel", true},           {"Inter2Admob", false}};
    // The daily amount grows by 10 a day up to 60 on day 6, then jumps to 100 on day 7.
    Json daily = {{"dailyCoinDay1", 10}, {"dailyCoinDay2", 20}, {"dailyCoinDay3", 30}, {"dailyCoinDay4", 40},
                  {"dailyCoinDay5", 50}, {"dailyCoinDay6", 60}, {"dailyCoinDay7", 100}};

    // Ball skins: Cost and ListAdsTarget are indexed by id - 1.
    Json ballCost = Json::array(), ballAds = Json::array(), normal = Json::array(), pro = Json::array(),
         vip = Json::array();
    // Every id pushes exactly one entry to ballCost and one to ballAds, zeros included. Skipping a
    // push would shift the values of all later balls, because the lists are read by position.
    for (int id = ids::kFirstBallSkin; id <= ids::kTotalSkin; ++id) {
        bool byTicket = Contains(ids::kBallSkinsByTicket, id);
        bool byPlay = Contains(ids::kBallSkinsByPlayMore, id);
        // Ads are the way to get whatever is neither bought with tickets nor earned by playing.
        // The default ball is excluded too, so it ends up with 0 in both lists.
        bool byAds = !byTicket && !byPlay && id != ids::kDefaultBallSkin;
        // The modulo spreads the numbers without a table: ticket prices run from 2 to 5 and ad
        // targets from 2 to 4. A ticket ball with id 7 costs 2 + 3 = 5, and an ad ball with id 8
        // needs 2 + 2 = 4.
        ballCost.push_back(byTicket ? 2 + id % 4 : 0);
        ballAds.push_back(byAds ? 2 + id % 3 : 0);
        // The order of the tests matters: 27, 30 and 33 are divisible by 3 but must land in vip,
        // so that test comes first. Below 27 and outside the seasonal list, 9 goes to pro and 10
        // to normal. Each ball lands in exactly one list.
        if (Contains(ids::kSeasonalBallSkins, id) || id >= 27) {
            vip.push_back(id);
        } else if (id % 3 == 0) {
            pro.push_back(id);
        } else {
            normal.push_back(id);
        }
    }
    Json skin = {{"ListTotalSkin", Range(ids::kFirstBallSkin, ids::kTotalSkin)},
                 {"Cost", ballCost},
                 {"ListNormal", normal},
                 {"ListPro", pro},
                 {"ListVip", vip},
                 {"ListAdsTarget", ballAds}};

    // Steps and tubes: Cost and ListAdsTarget are indexed by id.
    Json stepCost = Json::array(), stepAds = Json::array();
    // Ids start at 0 here, so the index is the id itself with no offset. Ticket steps cost 3 when
    // the id is even and 4 when it is odd; ad steps need a flat 3. Step 0 is the free one and gets
    // 0 in both lists unless it is on the ticket list.
    for (int id = 0; id < ids::kStepSkinCount; ++id) {
        bool byTicket = Contains(ids::kStepSkinsByTicket, id);
        bool byPlay = Contains(ids::kStepSkinsByPlayMore, id);
        stepCost.push_back(byTicket ? 3 + id % 2 : 0);
        stepAds.push_back(!byTicket && !byPlay && id != 0 ? 3 : 0);
    }
    // The three tier lists are written by hand and hold ids 0 to 8 once each. They do not follow
    // kStepSkinCount, so a new step must be added to one of them.
    Json step = {{"ListTotalStep", Range(0, ids::kStepSkinCount - 1)},
                 {"Cost", stepCost},
                 {"ListNormal", {0, 1, 2, 5}},
                 {"ListPro", {3, 4, 6}},
                 {"ListVip", {7, 8}},
                 {"ListAdsTarget", stepAds}};
    // Tube ids start at 1 but the arrays are indexed by id, so entry 0 is filler: tube 2 costs 2
    // and tube 6 costs 5. Tubes 2 to 6 have both a cost and an ad target, whereas a ball or step
    // has at most one of them.
    Json tube = {{"ListTotalTube", Range(ids::kFirstTubeSkin, ids::kLastTubeSkin)},
                 {"Cost", {0, 0, 2, 3, 3, 4, 5}},
                 {"ListNormal", {1, 2, 3}},
                 {"ListPro", {4, 5}},
                 {"ListVip", Json::array({6})},
                 {"ListAdsTarget", {0, 0, 2, 2, 3, 3, 4}}};
    // The version list and VersionNewApp above come from the same build constant, so they stay
    // equal. Json::array keeps the single version a list.
    Json store = {{"GooglePlayLinkGame", "market://details?id=org.ringstep.game"},
                  {"AppStoreLinkGame", ""},
                  {"ForceUpdate", false},
                  {"ListVersion", Json::array({RINGSTEP_VERSION})}};
    Json banner = {{"ShowOnlyAdmobBanner", false},
                   {"IsShowAdaptiveAdmobBanner", true},
                   {"IsAdaptiveIronSourceBanner", false},
                   {"ShowCollapsibleBackHome", false}};
    // Json::array() writes an empty list, where an empty brace pair would write null.
    Json moreGames = {{"ListImageLink", Json::array()},
                      {"ListSizeImage", Json::array()},
                      {"ListGameLink", Json::array()},
                      {"ListIdGame", Json::array()}};
    Json nativeFull = {{"CanShow", false},
                       {"CountShowBeforeInter", 2},
                       {"ListDayCanShow", Range(0, 6)},
                       {"ListIdNativeFull", Json::array({"stand-in-native-full-1"})}};
    Json nativeBanner = {{"CanShow", false},
                         {"ListIdNativeBanner", Json::array({"stand-in-native-banner-1"})},
                         {"AutoCollapseTime", 5.0}};

    // The same step object is stored under both StepConfig and StepConfig1, so the two keys hold
    // equal data. Each group is copied in here, so changes to one after this point would not reach
    // the file.
    Json defaults = {{"ApiInfor", api},
                     {"GameRemote", game},
                     {"DailyRewardConfig", daily},
                     {"SkinConfig", skin},
                     {"TubeConfig", tube},
                     {"StoreConfig", store},
                     {"StepConfig", step},
                     {"StepConfig1", step},
                     {"BannerConfig", banner},
                     {"MoreGameInPubScale", moreGames},
                     {"NativeAdFullConfig", nativeFull},
                     {"NativeBannerConfig", nativeBanner}};
    out.Write("RemoteDefaults", defaults);
}

// Identifiers are stand-in placeholders: the shipped content carries no real
// key, and the service stand-ins accept any text.
void WriteServicesSettings(Writer& out) {
    // Two-element braces of plain strings become lists by themselves. A list holding one object is
    // wrapped as Json::array({Json{...}}) so that it stays a list of placements, each with its own
    // adsIds.
    Json settings = {
        {"buildVersion", "0"},
        {"activeSyncFeatureButton", true},
        {"store", "None"},
        {"useGGReview", false},
        {"useFirebase", true},
        {"useFirebaseMessaging", true},
        {"useSpine", false},
        {"useLocalNotification", false},
        {"mmpType", "Adjust"},
        {"adjustAppToken", ""},
        {"afDevKey", ""},
        {"afAppID", ""},
        {"singularAPIKey", ""},
        {"singularAPISecret", ""},
        {"mediationType", "IronSource"},
        {"irsAppKey", "stand-in-mediation-app"},
        {"applovinSDKKey", ""},
        {"applovinBannerID", ""},
        {"applovinInterstitialID", ""},
        {"applovinRewardVideoID", ""},
        {"mixAdmobAndMediation", true},
        {"useAdmobAd", true},
        {"admobAppID", "stand-in-app"},
        {"useAdmobAppOpen", true},
        {"admobAppOpenID", Json::array({Json{{"placement", "app_open_ads"},
                                             {"adsIds", {"stand-in-app-open-1", "stand-in-app-open-2"}}}})},
        {"useAdmobCollapsibleBanner", true},
        {"admobCollapsibleBannerID", Json::array({"stand-in-collapsible-banner-1"})},
        {"useAdmobNativeAds", false},
        {"admobNativeID", Json::array({"stand-in-native-1"})},
        {"admobBannerID", {"stand-in-banner-1", "stand-in-banner-2"}},
        {"admobInterstitialID",
         Json::array({Json{{"placement", "inter_in_game"},
                           {"adsIds", {"stand-in-interstitial-1", "stand-in-interstitial-2"}}}})},
        {"admobRewardVideoID", {"stand-in-rewarded-1", "stand-in-rewarded-2"}},
        {"usePubscaleAd", false},
        {"pubscaleUseTestAds", false},
        {"pubscaleAppId", ""},
        {"pubscaleNativeId", ""},
        {"useAudioAds", false},
        {"audioAdsApiKey", ""},
        {"audioAdsAppStoreId", ""},
        {"useAdverty", false},
        {"advertyApiKey", ""}};
    out.Write("VarnelSettings", settings);

    // Analytics settings go to a file of their own; the "Adjust" entry must agree with mmpType in
    // the settings above.
    Json analytics = {
        {"trackingTypes", Json::array({"Firebase"})},
        {"mmpTypes", Json::array({"Adjust"})},
        {"adjustSettings", {{"appTokenAndroid", "stand-in-attribution-token"}, {"appTokenIos", ""}}}};
    out.Write("VarnelAnalyticsSettings", analytics);
}

// The services SDK's own ad layer reads this one; the game's ad managers read
// the services settings above.
void WriteSdkAdSettings(Writer& out) {
    // Builds count ad units numbered from 1, so kind "rewarded" with count 2 gives the keys
    // rewarded_1 and rewarded_2. Position and IsAdaptive are added only on request; otherwise the
    // key is left out altogether, not written as false or empty.
    auto units = [](const char* kind, int count, bool withPosition, bool adaptive = false) {
        Json list = Json::array();
        for (int i = 1; i <= count; ++i) {
            Json unit = {{"Id", fmt::format("stand-in-{}-{}", kind, i)},
                         {"Key", fmt::format("{}_{}", kind, i)}};
            if (withPosition) {
                unit["Position"] = "Bottom";
            }
            if (adaptive) {
                unit["IsAdaptive"] = true;
            }
            list.push_back(unit);
        }
        return list;
    };
    // Banners and collapsible banners are the units placed on screen at a fixed edge, so they
    // alone ask for a position, and just the plain banners are adaptive.
    Json admob = {{"AdTypes", Json::array({"banner", "interstitial", "native", "rewarded", "app_open"})},
                  {"AppKey", "stand-in-app"},
                  {"Banners", units("banner", 1, true, true)},
                  {"Interstitials", units("interstitial", 2, false)},
                  {"Rewards", units("rewarded", 2, false)},
                  {"Natives", units("native", 1, false)},
                  {"AppOpens", units("app-open", 1, false)},
                  {"NativeBanners", units("native-banner", 1, false)},
                  {"NativeFullScreens", units("native-full", 1, false)},
                  {"Collapsibles", units("collapsible-banner", 1, true)}};
    // The kinds carry a "mediation-" prefix, which keeps these unit keys distinct from the ones in
    // the block above.
    Json levelPlay = {{"AdTypes", Json::array({"banner", "interstitial", "rewarded"})},
                      {"AppKey", "stand-in-mediation-app"},
                      {"Banners", units("mediation-banner", 1, true, true)},
                      {"Interstitials", units("mediation-interstitial", 1, false)},
                      {"Rewards", units("mediation-rewarded", 1, false)}};
    // Both networks' settings sit side by side, and the adapter names decide their roles: Admob
    // first, IronSource second. CurrentPlatform repeats the platform in the file name below, so
    // the two must agree.
    Json settings = {{"CurrentPlatform", "Android"},
                     {"Settings",
                      {{"SetupManually", false},
                       {"PrimaryAdapter", "Admob"},
                       {"SecondaryAdapters", Json::array({"IronSource"})},
                       {"AdmobSettings", admob},
                       {"LevelPlaySettings", levelPlay}}}};
    out.Write("VarnelAdSettings_Android", settings);
}

} // namespace

// The icon and cover helpers stand outside the unnamed namespace so that other code can name the
// same pictures the tables refer to.
std::string BallIconPath(int id) {
    return fmt::format("Sprites/Balls/ball{}", id);
}
std::string StepIconPath(int id) {
    return fmt::format("Sprites/Steps/step{}", id);
}
std::string TubeIconPath(int id) {
    return fmt::format("Sprites/Tubes/tube{}", id);
}
std::string SplineIconPath(int index) {
    return fmt::format("Sprites/Splines/spline{}", index);
}
// The suffixes combine in a fixed order, circle before real: song 7 gives song7, song7_circle,
// song7_real and song7_circle_real.
std::string SongCoverPath(int id, bool circle, bool real) {
    return fmt::format("Sprites/Songs/song{}{}{}", id, circle ? "_circle" : "", real ? "_real" : "");
}

// The catalogue is read before anything is written, so a broken one returns false and leaves the
// existing tables untouched. After that the steps do not depend on one another: each runs even if
// an earlier one failed, and the return value is true only if every write succeeded.
bool BuildTables(const std::string& contentDir, const Progress& progress) {
    Writer out(contentDir + "/Resources", progress);
    // Passing a lambda selects the overload that hands over the report line by line, so catalogue
    // messages reach the same callback as the write messages.
    auto songs = ReadSongCatalogue(contentDir, [&out](const std::string& line) { out.Report(line); });
    if (!songs) {
        return false;
    }
    WriteAudioTable(out);
    WritePoolingTable(out);
    WriteCanvasPrefTable(out);
    WriteSongTable(out, *songs);
    WriteBallSkins(out);
    WriteStepSkins(out);
    WriteTubeSkins(out);
    WriteSmallTables(out);
    WriteRewardTrack(out);
    WriteSpinTable(out);
    WriteRemoteDefaults(out);
    WriteServicesSettings(out);
    WriteSdkAdSettings(out);
    return out.ok;
}

bool BuildTables(const std::string& contentDir, std::ostream& progress) {
    // Lines arrive without a line end, so it is added here. The lambda refers to the stream, which
    // is enough because it is used only during this call.
    return BuildTables(contentDir, [&progress](std::string_view line) { progress << line << "\n"; });
}

} // namespace authoring
