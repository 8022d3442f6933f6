/*
 * Turns the song catalogue and the look tables into SVG files under contentDir/art, then
 * rasterises every .svg found there into a PNG at the same relative path under Resources/Sprites,
 * and finally writes the 9-slice border table. Drawing has to finish before the folder is listed,
 * since the listing is what decides which sprites are made. A file that fails is reported and
 * skipped, and turns the final result false; a missing rasteriser, an unreadable catalogue or a
 * failed listing ends the build at once.
 */
#include "authoring/art/art_builder.h"

#include "engine/core/file_io.h"

#include "authoring/art/rasterise.h"
#include "authoring/art/svg_art.h"
#include "authoring/tables/skin_looks.h"
#include "authoring/tables/song_catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

namespace authoring {
namespace {

namespace fs = std::filesystem;

struct ArtWriter {
    std::string artDir;
    // Held by reference, so the callback must outlive the writer; BuildArt keeps the writer as a
    // local for that reason.
    const Progress& progress;
    // Only ever goes from true to false, so one failure anywhere still shows in the result after
    // later successes.
    bool ok = true;

    void Report(const std::string& line) const {
        if (progress)
            progress(line);
    }

    // Takes a path without extension: "Songs/song7" becomes art/Songs/song7.svg, with its folder
    // created first.
    void Write(const std::string& relative, const std::string& svg) {
        fs::path file = fs::path(artDir) / (relative + ".svg");
        std::string error;
        if (!engine::EnsureFolder(file.parent_path().string(), &error) ||
            !engine::WriteFileAtomic(file.string(), svg, &error)) {
            Report(fmt::format("art: cannot write {}: {}", file.string(), error));
            ok = false;
        }
    }
};

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void DrawProcedural(ArtWriter& out, const std::vector<CatalogueSong>& songs) {
    for (const CatalogueSong& song : songs) {
        // The real cover uses another motif so the two looks are told apart.
        int motif = song.id % 4;
        // Two steps on in a cycle of four never lands on the same motif: id 5 gives 1 and 3, id 7
        // gives 3 and 1.
        int realMotif = (song.id + 2) % 4;
        svg::CoverText shown{song.title, song.composer};
        svg::CoverText real{song.realTitle, song.realComposer};
        out.Write(fmt::format("Songs/song{}", song.id), svg::SongCover(song.id, motif, shown, false));
        out.Write(fmt::format("Songs/song{}_circle", song.id), svg::SongCover(song.id, motif, shown, true));
        out.Write(fmt::format("Songs/song{}_real", song.id), svg::SongCover(song.id, realMotif, real, false));
        out.Write(fmt::format("Songs/song{}_circle_real", song.id),
                  svg::SongCover(song.id, realMotif, real, true));
    }
    // Counts the covers attempted, four per song; Write has already reported those that failed.
    out.Report(fmt::format("art: drew {} song covers", songs.size() * 4));
    for (const BallLook& look : BallLooks()) {
        out.Write(fmt::format("Balls/ball{}", look.id), svg::BallIcon(look));
    }
    for (const StepLook& look : StepLooks()) {
        out.Write(fmt::format("Steps/step{}", look.id), svg::StepIcon(look));
    }
    for (const TubeLook& look : TubeLooks()) {
        out.Write(fmt::format("Tubes/tube{}", look.id), svg::TubeIcon(look));
    }
    for (const TubeLook& look : SplineLooks()) {
        out.Write(fmt::format("Splines/spline{}", look.id), svg::TubeIcon(look));
    }
    for (const BackgroundLook& look : BackgroundLooks()) {
        out.Write(fmt::format("Backgrounds/bgr{}", look.id), svg::Background(look));
    }
    for (const NamedLook& look : CategoryLooks()) {
        // Categories are filed by lower-cased name instead of id, so two names differing only in
        // case would share one file.
        out.Write("Categories/" + Lower(look.name), svg::CategoryIcon(look));
    }
    for (const NamedLook& look : StepTypeLooks()) {
        out.Write(fmt::format("StepTypes/steptype{}", look.id), svg::StepTypeIcon(look));
    }
    for (const NamedLook& look : StepColorLooks()) {
        out.Write(fmt::format("StepColors/stepcolor{}", look.id), svg::StepColorIcon(look));
    }
    out.Report("art: drew skin, step, tube, background and category icons");
}

// Borders (left, bottom, right, top, in pixels) of the sprites drawn to be
// 9-sliced: the rounded corners and glow stay inside them, so the middle can
// stretch to any size.
bool WriteSpriteBorders(const std::string& contentDir, const Progress& progress) {
    // Pills are as round as they are tall, so they keep a thin middle row and
    // are meant to stretch sideways.
    struct Border {
        const char* sprite;
        // Used for both left and right; cap serves both bottom and top.
        int side;
        int cap;
    };
    const Border borders[] = {
        {"UI/panel", 56, 56},        {"UI/panel_glow", 56, 56},     {"UI/panel_inner", 36, 36},
        {"UI/button_cyan", 56, 48},  {"UI/button_magenta", 56, 48}, {"UI/button_yellow", 56, 48},
        {"UI/button_green", 56, 48}, {"UI/button_grey", 56, 48},    {"UI/card_normal", 44, 44},
        {"UI/card_pro", 44, 44},     {"UI/card_vip", 44, 44},       {"UI/card_selected", 44, 44},
        {"UI/bar_back", 20, 18},     {"UI/bar_fill", 20, 18},       {"UI/toast", 48, 44},
        {"UI/tab_underline", 8, 7}};
    std::string json = "{\n";
    for (size_t i = 0; i < std::size(borders); ++i) {
        const Border& b = borders[i];
        // The button_cyan row, 56 and 48, becomes "border": [56, 48, 56, 48]. The last entry gets
        // no comma because JSON forbids a trailing one.
        json += fmt::format("  \"Sprites/{}\": {{\"border\": [{}, {}, {}, {}]}}{}\n", b.sprite, b.side, b.cap,
                            b.side, b.cap, i + 1 < std::size(borders) ? "," : "");
    }
    json += "}\n";
    // No folder is created here; BuildArt calls this after the sprite loop, which makes the
    // folders under Resources/Sprites.
    std::string file = contentDir + "/Resources/Sprites/SpriteBorders.json";
    std::string error;
    if (!engine::WriteFileAtomic(file, json, &error)) {
        if (progress)
            progress(fmt::format("art: cannot write {}: {}", file, error));
        return false;
    }
    return true;
}

} // namespace

bool BuildArt(const std::string& contentDir, const Progress& progress) {
    ArtWriter out{contentDir + "/art", progress};
    // Tested before anything is drawn, so a missing tool leaves the existing art untouched.
    if (!HaveSvgRasteriser()) {
        out.Report("art: rsvg-convert is not installed (scripts/install-deps.sh pipeline); art not built");
        return false;
    }
    auto songs = ReadSongCatalogue(contentDir, [&out](const std::string& line) { out.Report(line); });
    if (!songs) {
        return false;
    }
    DrawProcedural(out, *songs);

    std::vector<fs::path> sources;
    std::error_code ec;
    // Picks up every SVG in the tree, including ones DrawProcedural did not write and ones left
    // from earlier runs. The error_code forms make a failed open or step end the loop with ec set
    // instead of throwing.
    for (auto it = fs::recursive_directory_iterator(out.artDir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".svg") {
            sources.push_back(it->path());
        }
    }
    if (ec) {
        out.Report(fmt::format("art: cannot list {}: {}", out.artDir, ec.message()));
        return false;
    }
    // Directory order is unspecified; sorting keeps the processing order and the messages the same
    // from run to run.
    std::sort(sources.begin(), sources.end());
    const fs::path sprites = fs::path(contentDir) / "Resources" / "Sprites";
    int done = 0;
    for (const fs::path& source : sources) {
        // For example, art/Songs/song3.svg gives Songs/song3.svg, and so
        // Resources/Sprites/Songs/song3.png.
        fs::path relative = fs::relative(source, out.artDir);
        fs::path target = sprites / relative;
        target.replace_extension(".png");
        std::string error;
        if (!engine::EnsureFolder(target.parent_path().string(), &error) ||
            !RasteriseSvg(source.string(), target.string(), &error)) {
            out.Report(fmt::format("art: {}: {}", relative.string(), error));
            out.ok = false;
            continue;
        }
        ++done;
    }
    out.Report(fmt::format("art: rasterised {} of {} sprites", done, sources.size()));
    // The border table comes first in the condition so that it is written even when some sprites
    // failed.
    return WriteSpriteBorders(contentDir, progress) && out.ok;
}

bool BuildArt(const std::string& contentDir, std::ostream& progress) {
    return BuildArt(contentDir, [&progress](std::string_view line) { progress << line << "\n"; });
}

} // namespace authoring
