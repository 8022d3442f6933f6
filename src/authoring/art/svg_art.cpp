/*
 * Builds each sprite as one string of SVG text and touches no files. The drawing functions share a
 * path: Open writes the root element, a defs block supplies the glow filter, gradients and clips,
 * and shapes are then appended from back to front before the closing tag. Shapes find their paint
 * and filters by id, so an id changed in one place must change in the other. SongCover also calls
 * CoverDefs for the definitions, CoverMotif for the picture, and Wrap, Length and Escape for the
 * title. Scattered detail comes from a Dice seeded from an id, so no random state outlives a call.
 */
#include "authoring/art/svg_art.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace authoring::svg {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator so a rebuild draws the same art.
class Dice {
public:
    // Xorshift turns a zero state into zero again, so the added constant matters: seed 0 starts at
    // 12345. The arithmetic is unsigned and wraps on overflow.
    explicit Dice(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps five decimal digits, giving values from 0 to 0.99999; 1 is not reached.
        return (state % 100000) / 100000.0;
    }

private:
    unsigned state;
};

// The drawing is laid out in view units; the PNG comes out at the pixel size.
std::string Open(int w, int h, int pixelW = 0, int pixelH = 0) {
    // A pixel size of 0 means the same as the view size. Open(360, 360, 320, 320) scales the
    // drawing by 8/9, so a corner radius of 36 units comes out as 32 pixels.
    return fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{2}\" height=\"{3}\" "
                       "viewBox=\"0 0 {0} {1}\">\n",
                       w, h, pixelW ? pixelW : w, pixelH ? pixelH : h);
}

// Merges a blurred copy beneath the sharp shape. The filter region reaches half the shape's size
// beyond it on each side, since the blur would be cut off at a tighter box. Callers pass the id
// "glow", which the shapes name in their filter attribute.
std::string GlowFilter(const std::string& id, double blur) {
    return fmt::format(
        "<filter id=\"{0}\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
        "<feGaussianBlur stdDeviation=\"{1}\" result=\"b\"/>"
        "<feMerge><feMergeNode in=\"b\"/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>\n",
        id, blur);
}

// Walks 2 * points vertices, alternating the outer and inner radius, 180 / points degrees apart.
// SVG y grows downwards, so the default of -90 degrees puts the first tip at the top: Star(96, 98,
// 40, 17, 5) starts at 96.0,58.0 and turns 36 degrees a step.
std::string Star(double cx, double cy, double outer, double inner, int points, double rotDeg = -90) {
    std::string d;
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = (rotDeg + i * 180.0 / points) * kPi / 180.0;
        d += fmt::format("{}{:.1f},{:.1f} ", i == 0 ? "M" : "L", cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return d + "Z";
}

// Splits a title into at most two lines of about maxChars characters.
std::vector<std::string> Wrap(const std::string& text, size_t maxChars) {
    std::istringstream words(text);
    // Starting with one empty line means even a blank title returns one line, which SongCover
    // relies on when it subtracts 1 from the line count.
    std::vector<std::string> lines(1);
    for (std::string word; words >> word;) {
        // The 1 stands for the joining space. With a limit of 16, "Midnight Neon Drive Forever"
        // breaks before "Drive", because 13 + 1 + 5 is 19. A word longer than the limit is kept
        // whole, as an empty line accepts whatever comes.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > maxChars) {
            // The second line takes all the remaining words, however long it gets; SongCover makes
            // up for that with a smaller font.
            if (lines.size() == 2) {
                lines.back() += " " + word;
                continue;
            }
            lines.emplace_back();
        }
        lines.back() += (lines.back().empty() ? "" : " ") + word;
    }
    return lines;
}

// Counts code points, not bytes, so accented titles wrap like plain ones.
size_t Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have 10 as their top two bits and add nothing, so a two-byte
        // accented letter counts once. The loop variable is unsigned to keep the mask test
        // independent of the signedness of char.
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

// Draws one of four motifs into a square of the given size. Nearly every measure is a fraction of
// size, so the same code serves the 200-unit disc and the 360-unit card. The result is only a
// fragment: it needs the glow, bar and sun definitions from CoverDefs in the same document.
std::string CoverMotif(int songId, int motif, const Rgb& a, const Rgb& b, double size) {
    Dice dice(static_cast<unsigned>(songId * 31 + motif));
    std::string s;
    double c = size / 2;
    switch (motif % 4) {
    case 0: // concentric rings drifting off-centre
        // Radii grow from 0.12 to 0.495 of the size while the opacity falls from 1.0 to 0.4. Each
        // ring's centre moves 2% right and 1% up from the one before, and the colours alternate.
        for (int i = 0; i < 6; ++i) {
            double r = size * (0.12 + i * 0.075);
            s += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"none\" stroke=\"{}\" "
                             "stroke-width=\"{:.1f}\" stroke-opacity=\"{:.2f}\" filter=\"url(#glow)\"/>\n",
                             c + i * size * 0.02, c * 0.85 - i * size * 0.01, r, i % 2 ? b.Hex() : a.Hex(),
                             size * 0.014, 1.0 - i * 0.12);
        }
        s += fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\" filter=\"url(#glow)\"/>\n", c,
            c * 0.85, size * 0.06, a.Mix({255, 255, 255}, 0.5).Hex());
        break;
    case 1: { // equaliser bars
        int bars = 11;
        // Eleven slots share the middle 80% of the width, leaving 10% at each side. A bar fills
        // 64% of its slot with 18% free on either side. At size 360 a slot is about 26.2 units and
        // a bar about 16.8.
        double w = size * 0.8 / bars;
        for (int i = 0; i < bars; ++i) {
            double h = size * (0.12 + 0.42 * dice.Next());
            double x = size * 0.1 + i * w;
            s += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" rx=\"{:.1f}\" "
                "fill=\"url(#bar)\" filter=\"url(#glow)\"/>\n",
                x + w * 0.18, size * 0.66 - h, w * 0.64, h, w * 0.3);
        }
        break;
    }
    case 2: // sine waves
        for (int k = 0; k < 4; ++k) {
            std::string d;
            double amp = size * (0.05 + 0.03 * k);
            double phase = dice.Next() * 2 * kPi;
            // Samples 41 points, from edge to edge. The angle advances by 40 * 0.32 = 12.8
            // radians, or about two full periods, and short straight segments stand in for the
            // curve. Each later wave lies lower, swings wider and is fainter.
            for (int x = 0; x <= 40; ++x) {
                double px = size * x / 40.0;
                double py = size * (0.3 + 0.09 * k) + amp * std::sin(phase + x * 0.32 + k);
                d += fmt::format("{}{:.1f},{:.1f} ", x == 0 ? "M" : "L", px, py);
            }
            s += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"{:.1f}\" "
                             "stroke-linecap=\"round\" stroke-opacity=\"{:.2f}\" filter=\"url(#glow)\"/>\n",
                             d, k % 2 ? b.Hex() : a.Hex(), size * 0.014, 1.0 - k * 0.15);
        }
        break;
    // The sun's centre at 0.42 plus its radius of 0.22 gives 0.64, the height where the grid
    // begins, so the disc rests on the horizon. Change any of these three and the others must
    // follow.
    default: { // synth sun over a grid
        s += fmt::format(
            "<clipPath id=\"sunclip\"><circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"{2:.1f}\"/></clipPath>\n"
            "<circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"{2:.1f}\" fill=\"url(#sun)\" "
            "filter=\"url(#glow)\"/>\n",
            c, size * 0.42, size * 0.22);
        s += "<g clip-path=\"url(#sunclip)\">";
        // Dark bars, thicker towards the bottom, cut the sun into slices. They span the full width
        // and depend on the sunclip group to stay inside the disc.
        for (int i = 0; i < 4; ++i) {
            s += fmt::format("<rect x=\"0\" y=\"{:.1f}\" width=\"{}\" height=\"{:.1f}\" fill=\"#0B0824\"/>\n",
                             size * (0.46 + i * 0.045), size, size * (0.008 + i * 0.006));
        }
        s += "</g>\n";
        // Both ends spread from the centre, by 0.2 at the horizon and 1.6 at the bottom edge, as x
        // * 1.6 - c * 0.6 equals c + (x - c) * 1.6. At size 360 the first line runs from x 144 to
        // -108, and the viewBox cuts off what lies outside.
        for (int i = 0; i <= 10; ++i) {
            double x = size * i / 10.0;
            s += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{}\" stroke=\"{}\" "
                             "stroke-width=\"{:.1f}\" stroke-opacity=\"0.7\"/>\n",
                             c + (x - c) * 0.2, size * 0.64, x * 1.6 - c * 0.6, size, b.Hex(), size * 0.006);
        }
        for (int i = 0; i < 5; ++i) {
            // The exponent above 1 crowds lines near the horizon and spreads them towards the
            // viewer. At size 360 the first lies at 230.4, the second near 240.3 and the last near
            // 321.1.
            double y = size * 0.64 + size * 0.36 * std::pow(i / 5.0, 1.6);
            s += fmt::format("<line x1=\"0\" y1=\"{0:.1f}\" x2=\"{1}\" y2=\"{0:.1f}\" stroke=\"{2}\" "
                             "stroke-width=\"{3:.1f}\" stroke-opacity=\"0.7\"/>\n",
                             y, size, b.Hex(), size * 0.006);
        }
        break;
    }
    }
    // A few sparkles for depth.
    for (int i = 0; i < 10; ++i) {
        s += fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"#FFFFFF\" fill-opacity=\"{:.2f}\"/>\n",
            size * dice.Next(), size * dice.Next() * 0.6, size * (0.003 + 0.006 * dice.Next()),
            0.3 + 0.5 * dice.Next());
    }
    return s;
}

// Supplies the definitions for all the motifs, whichever one is drawn. The ids are fixed, so
// include this once per document. The blur is in view units, which is why the larger card passes 5
// and the disc 3.
std::string CoverDefs(const Rgb& a, const Rgb& b, double blur) {
    return GlowFilter("glow", blur) +
           fmt::format("<linearGradient id=\"ground\" x1=\"0\" y1=\"0\" x2=\"0.4\" y2=\"1\">"
                       "<stop offset=\"0\" stop-color=\"#0A0F2E\"/><stop offset=\"0.65\" stop-color=\"{}\"/>"
                       "<stop offset=\"1\" stop-color=\"{}\"/></linearGradient>\n"
                       "<linearGradient id=\"bar\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">"
                       "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" "
                       "stop-color=\"{}\"/></linearGradient>\n"
                       "<linearGradient id=\"sun\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                       "<stop offset=\"0\" stop-color=\"#FFE600\"/><stop offset=\"1\" "
                       "stop-color=\"{}\"/></linearGradient>\n",
                       Rgb{18, 10, 58}.Mix(a, 0.18).Hex(), Rgb{30, 8, 60}.Mix(b, 0.3).Hex(), a.Hex(), b.Hex(),
                       b.Hex());
}

} // namespace

// Works in a single pass over the input, so the ampersands it adds are not escaped again. Bytes
// other than the five special characters pass through unchanged, which keeps multi-byte UTF-8
// letters whole.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Both variants stack a ground, the motif and a rim in the song's two colours. The disc returns
// early and ignores text; the card goes on to shade its lower half and set the title and composer.
std::string SongCover(int songId, int motif, const CoverText& text, bool circle) {
    Rgb a = SongColour(songId, 0);
    Rgb b = SongColour(songId, 1);
    if (circle) {
        const double size = 200;
        std::string s = Open(200, 200, 180, 180) + "<defs>" + CoverDefs(a, b, 3) +
                        "<clipPath id=\"disc\"><circle cx=\"100\" cy=\"100\" r=\"96\"/></clipPath></defs>\n";
        s += "<g clip-path=\"url(#disc)\"><rect width=\"200\" height=\"200\" fill=\"url(#ground)\"/>\n";
        s += CoverMotif(songId, motif, a, b, size) + "</g>\n";
        // The rim comes after the clipped group has closed, because inside it the disc clip at
        // radius 96 would cut off the outer glow.
        s += fmt::format(
            "<circle cx=\"100\" cy=\"100\" r=\"95\" fill=\"none\" stroke=\"{}\" stroke-width=\"4\" "
            "filter=\"url(#glow)\"/>\n",
            a.Hex());
        s += "<circle cx=\"100\" cy=\"100\" r=\"20\" fill=\"#0A0F2E\" fill-opacity=\"0.85\"/>\n";
        s += fmt::format(
            "<circle cx=\"100\" cy=\"100\" r=\"20\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\"/>\n",
            b.Hex());
        s += "<circle cx=\"100\" cy=\"100\" r=\"5\" fill=\"#FFFFFF\"/>\n</svg>\n";
        return s;
    }
    const double size = 360;
    std::string s =
        Open(360, 360, 320, 320) + "<defs>" + CoverDefs(a, b, 5) +
        "<clipPath id=\"card\"><rect width=\"360\" height=\"360\" rx=\"36\"/></clipPath>"
        "<linearGradient id=\"shade\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        "<stop offset=\"0.5\" stop-color=\"#05061A\" stop-opacity=\"0\"/>"
        "<stop offset=\"1\" stop-color=\"#05061A\" stop-opacity=\"0.9\"/></linearGradient></defs>\n";
    s += "<g clip-path=\"url(#card)\"><rect width=\"360\" height=\"360\" fill=\"url(#ground)\"/>\n";
    s += CoverMotif(songId, motif, a, b, size);
    // The shade starts clear at half height and darkens to 0.9 at the bottom. It must come after
    // the motif and before the text, so that white letters stand out against a dimmed picture.
    s += "<rect width=\"360\" height=\"360\" fill=\"url(#shade)\"/></g>\n";
    s += fmt::format(
        "<rect x=\"3\" y=\"3\" width=\"354\" height=\"354\" rx=\"34\" fill=\"none\" stroke=\"{}\" "
        "stroke-width=\"4\" stroke-opacity=\"0.9\"/>\n",
        a.Hex());
    auto lines = Wrap(text.title, 16);
    size_t longest = 0;
    for (const auto& line : lines) {
        longest = std::max(longest, Length(line));
    }
    // Bold DejaVu runs about 0.64 em a character; shrink long lines to fit the card.
    double font = std::clamp(312.0 / (std::max<size_t>(longest, 1) * 0.64), 18.0, 32.0);
    font = std::floor(font);
    // Anchors the last line at 300, above the composer at 334, and lets an earlier line rise from
    // there. Two lines at font 30 land on 267 and 300.
    double y = 300 - (lines.size() - 1) * font * 1.1;
    for (const auto& line : lines) {
        // Escaping waits until here because entities would otherwise count as extra characters in
        // Wrap and Length.
        s += fmt::format("<text x=\"24\" y=\"{:.1f}\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
                         "font-size=\"{}\" fill=\"#FFFFFF\">{}</text>\n",
                         y, font, Escape(line));
        y += font * 1.1;
    }
    s += fmt::format(
        "<text x=\"24\" y=\"334\" font-family=\"DejaVu Sans\" font-size=\"18\" fill=\"{}\">{}</text>\n",
        a.Mix({255, 255, 255}, 0.4).Hex(), Escape(text.composer));
    s += "</svg>\n";
    return s;
}

// Paints a halo, a shaded sphere of radius 66, the pattern clipped to that sphere, any parts that
// stick out, and finally the highlight and rim. The switch has no default, so a pattern without a
// case leaves a plain ball.
std::string BallIcon(const BallLook& look) {
    const Rgb& p = look.primary;
    const Rgb& q = look.secondary;
    Rgb light = p.Mix({255, 255, 255}, 0.55);
    Rgb dark = p.Mix({8, 6, 30}, 0.6);
    std::string s =
        Open(192, 192) + "<defs>" + GlowFilter("glow", 7) +
        fmt::format("<radialGradient id=\"body\" cx=\"0.38\" cy=\"0.34\" r=\"0.75\">"
                    "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"0.55\" stop-color=\"{}\"/>"
                    "<stop offset=\"1\" stop-color=\"{}\"/></radialGradient>\n",
                    light.Hex(), p.Hex(), dark.Hex()) +
        "<radialGradient id=\"shine\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\">"
        "<stop offset=\"0\" stop-color=\"#FFFFFF\" stop-opacity=\"0.85\"/>"
        "<stop offset=\"1\" stop-color=\"#FFFFFF\" stop-opacity=\"0\"/></radialGradient>\n"
        "<clipPath id=\"ball\"><circle cx=\"96\" cy=\"96\" r=\"66\"/></clipPath></defs>\n";
    // Only 4 units of this circle, plus its blur, show around the body that covers it.
    s += fmt::format(
        "<circle cx=\"96\" cy=\"96\" r=\"70\" fill=\"{}\" fill-opacity=\"0.35\" filter=\"url(#glow)\"/>\n",
        p.Hex());
    // Opens the clipped group that each pattern draws into; it is closed once, after the switch,
    // so cases must not close it themselves.
    s += "<circle cx=\"96\" cy=\"96\" r=\"66\" fill=\"url(#body)\"/>\n<g clip-path=\"url(#ball)\">\n";
    std::string qc = q.Hex();
    switch (look.pattern) {
    case BallPattern::Glow:
        s += fmt::format("<circle cx=\"96\" cy=\"96\" r=\"34\" fill=\"{}\" fill-opacity=\"0.55\" "
                         "filter=\"url(#glow)\"/>\n",
                         qc);
        break;
    case BallPattern::Stripes:
    case BallPattern::Candy: {
        double width = look.pattern == BallPattern::Candy ? 18 : 12;
        // Bars repeat every 2.6 widths: 31.2 units for Stripes and 46.8 for Candy. They start
        // above the canvas and end below it, so they still cross the whole ball once rotated by 35
        // degrees.
        for (int i = -4; i <= 4; ++i) {
            s += fmt::format(
                "<rect x=\"{}\" y=\"-40\" width=\"{}\" height=\"280\" fill=\"{}\" fill-opacity=\"0.9\" "
                "transform=\"rotate(35 96 96)\"/>\n",
                96 + i * width * 2.6, width, qc);
        }
        break;
    }
    case BallPattern::Rings:
        // The outermost ring covers radii 61 to 67, and the clip trims it at 66.
        for (int r = 16; r <= 64; r += 16) {
            s += fmt::format(
                "<circle cx=\"96\" cy=\"96\" r=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"6\"/>\n", r,
                qc);
        }
        break;
    case BallPattern::Dots:
        for (int y = 40; y <= 160; y += 24) {
            // Integer division numbers the rows 1 to 6, as y goes from 40 to 160. Odd rows shift
            // by half the spacing: y 40 starts at x 52 and y 64 at x 40, which staggers the dots.
            for (int x = 40 + (y / 24 % 2) * 12; x <= 160; x += 24) {
                s += fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"6\" fill=\"{}\"/>\n", x, y, qc);
            }
        }
        break;
    case BallPattern::Split:
        // The left edge passes through the rotation centre at 96, so the tilted border divides the
        // ball in half.
        s += fmt::format(
            "<rect x=\"96\" y=\"0\" width=\"120\" height=\"192\" fill=\"{}\" fill-opacity=\"0.85\" "
            "transform=\"rotate(25 96 96)\"/>\n",
            qc);
        break;
    case BallPattern::Star:
        s += fmt::format("<path d=\"{}\" fill=\"{}\" filter=\"url(#glow)\"/>\n", Star(96, 98, 40, 17, 5), qc);
        break;
    case BallPattern::Swirl: {
        std::string d;
        // One and a half turns, with the radius growing from 6 to about 64.4. The stroke adds 4
        // more, so the clip trims its outer end.
        for (int i = 0; i <= 80; ++i) {
            double t = i / 80.0 * 3 * kPi;
            double r = 6 + t * 6.2;
            d += fmt::format("{}{:.1f},{:.1f} ", i == 0 ? "M" : "L", 96 + r * std::cos(t),
                             96 + r * std::sin(t));
        }
        s += fmt::format(
            "<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"8\" stroke-linecap=\"round\"/>\n", d,
            qc);
        break;
    }
    case BallPattern::Grid:
        // Ellipses with one axis fixed at the ball's radius look like longitude and latitude lines
        // on a globe.
        for (int i = 1; i <= 3; ++i) {
            s += fmt::format("<ellipse cx=\"96\" cy=\"96\" rx=\"{}\" ry=\"66\" fill=\"none\" stroke=\"{}\" "
                             "stroke-width=\"3\"/>\n",
                             i * 20, qc);
            s += fmt::format("<ellipse cx=\"96\" cy=\"96\" rx=\"66\" ry=\"{}\" fill=\"none\" stroke=\"{}\" "
                             "stroke-width=\"3\"/>\n",
                             i * 20, qc);
        }
        break;
    case BallPattern::Planet:
        s += fmt::format(
            "<rect x=\"0\" y=\"78\" width=\"192\" height=\"14\" fill=\"{}\" fill-opacity=\"0.6\"/>"
            "<rect x=\"0\" y=\"108\" width=\"192\" height=\"8\" fill=\"{}\" fill-opacity=\"0.4\"/>\n",
            qc, qc);
        break;
    case BallPattern::Snow:
        // Each pass draws a full diameter with a barb at both ends, so three turns of 60 degrees
        // make six arms.
        for (int k = 0; k < 3; ++k) {
            s += fmt::format(
                "<g transform=\"rotate({} 96 96)\" stroke=\"{}\" stroke-width=\"6\" stroke-linecap=\"round\">"
                "<line x1=\"96\" y1=\"50\" x2=\"96\" y2=\"142\"/>"
                "<polyline points=\"84,62 96,72 108,62\" fill=\"none\"/>"
                "<polyline points=\"84,130 96,120 108,130\" fill=\"none\"/></g>\n",
                k * 60, qc);
        }
        break;
    case BallPattern::Gift:
        s += fmt::format("<rect x=\"86\" y=\"0\" width=\"20\" height=\"192\" fill=\"{0}\"/>"
                         "<rect x=\"0\" y=\"86\" width=\"192\" height=\"20\" fill=\"{0}\"/>\n",
                         qc);
        break;
    case BallPattern::Ornament:
        s += fmt::format("<rect x=\"0\" y=\"70\" width=\"192\" height=\"10\" fill=\"{0}\"/>"
                         "<rect x=\"0\" y=\"112\" width=\"192\" height=\"10\" fill=\"{0}\"/>\n",
                         qc);
        // Five beads from 50 to 142, centred on 96 and halfway between the two bands.
        for (int x = 50; x <= 142; x += 23) {
            s += fmt::format("<circle cx=\"{}\" cy=\"96\" r=\"5\" fill=\"#FFFFFF\"/>\n", x);
        }
        break;
    }
    s += "</g>\n";
    // These extras reach past radius 66 and would be cut off inside the clipped group. The
    // planet's ring, for example, has a half-width of 88.
    if (look.pattern == BallPattern::Planet) {
        s += fmt::format("<ellipse cx=\"96\" cy=\"100\" rx=\"88\" ry=\"22\" fill=\"none\" stroke=\"{}\" "
                         "stroke-width=\"6\" "
                         "transform=\"rotate(-18 96 100)\" filter=\"url(#glow)\"/>\n",
                         q.Hex());
    }
    if (look.pattern == BallPattern::Gift) {
        s += fmt::format(
            "<path d=\"M96,34 C70,6 56,34 96,36 C136,34 122,6 96,34 Z\" fill=\"{}\" stroke=\"#FFFFFF\" "
            "stroke-width=\"2\"/>\n",
            q.Hex());
    }
    if (look.pattern == BallPattern::Ornament) {
        s += fmt::format(
            "<rect x=\"82\" y=\"22\" width=\"28\" height=\"16\" rx=\"4\" fill=\"{}\"/>"
            "<circle cx=\"96\" cy=\"16\" r=\"7\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\"/>\n",
            q.Hex(), q.Hex());
    }
    // The highlight follows the pattern so that it lies over it. It sits at the upper left,
    // matching the off-centre light in the body gradient.
    s += "<ellipse cx=\"74\" cy=\"68\" rx=\"24\" ry=\"15\" fill=\"url(#shine)\" transform=\"rotate(-30 74 "
         "68)\"/>\n";
    s += fmt::format("<circle cx=\"96\" cy=\"96\" r=\"66\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\" "
                     "stroke-opacity=\"0.9\"/>\n</svg>\n",
                     light.Hex());
    return s;
}

std::string StepIcon(const StepLook& look) {
    Rgb top = look.dark.Mix(look.glow, 0.35);
    Rgb side = look.dark.Mix({0, 0, 0}, 0.3);
    std::string s = Open(192, 192) + "<defs>" + GlowFilter("glow", 6) +
                    fmt::format("<linearGradient id=\"top\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                                "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" stop-color=\"{}\"/>"
                                "</linearGradient></defs>\n",
                                top.Mix({255, 255, 255}, 0.25).Hex(), look.dark.Hex());
    // A slab seen from above at an angle: top face, front face, glowing rim.
    s += fmt::format("<path d=\"M30,96 L96,62 L162,96 L162,118 L96,152 L30,118 Z\" fill=\"{}\"/>\n",
                     side.Hex());
    s += "<path d=\"M30,96 L96,62 L162,96 L96,130 Z\" fill=\"url(#top)\"/>\n";
    s += fmt::format(
        "<path d=\"M30,96 L96,62 L162,96 L96,130 Z\" fill=\"none\" stroke=\"{}\" stroke-width=\"4\" "
        "stroke-linejoin=\"round\" filter=\"url(#glow)\"/>\n",
        look.glow.Hex());
    s += fmt::format("<path d=\"M30,96 L30,118 L96,152 L162,118 L162,96\" fill=\"none\" stroke=\"{}\" "
                     "stroke-width=\"3\" stroke-opacity=\"0.6\" stroke-linejoin=\"round\"/>\n",
                     look.glow.Hex());
    s += fmt::format(
        "<ellipse cx=\"96\" cy=\"96\" rx=\"22\" ry=\"11\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\" "
        "filter=\"url(#glow)\"/>\n</svg>\n",
        look.glow.Mix({255, 255, 255}, 0.5).Hex());
    return s;
}

std::string TubeIcon(const TubeLook& look) {
    std::string s =
        Open(192, 192) + "<defs>" + GlowFilter("glow", 6) +
        fmt::format("<linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"0.5\" stop-color=\"{}\"/>"
                    "<stop offset=\"1\" stop-color=\"{}\"/></linearGradient></defs>\n",
                    look.body.Mix(look.glow, 0.5).Hex(), look.body.Hex(),
                    look.body.Mix({0, 0, 0}, 0.5).Hex());
    // The tube is laid out flat around 96,96 and then turned by -30 degrees, which lifts its right
    // end. The gradient turns with it, so the lighter tint stays along the upper long side. A
    // corner radius of 24, half the height, rounds the ends fully.
    s += "<g transform=\"rotate(-30 96 96)\">\n";
    s += "<rect x=\"22\" y=\"72\" width=\"148\" height=\"48\" rx=\"24\" fill=\"url(#body)\"/>\n";
    s += fmt::format(
        "<rect x=\"22\" y=\"72\" width=\"148\" height=\"48\" rx=\"24\" fill=\"none\" stroke=\"{}\" "
        "stroke-width=\"4\" filter=\"url(#glow)\"/>\n",
        look.glow.Hex());
    s += fmt::format("<line x1=\"44\" y1=\"96\" x2=\"148\" y2=\"96\" stroke=\"{}\" stroke-width=\"6\" "
                     "stroke-linecap=\"round\" filter=\"url(#glow)\"/>\n",
                     look.glow.Mix({255, 255, 255}, 0.4).Hex());
    s += fmt::format("<circle cx=\"46\" cy=\"96\" r=\"14\" fill=\"{0}\" fill-opacity=\"0.5\"/>"
                     "<circle cx=\"146\" cy=\"96\" r=\"14\" fill=\"{0}\" fill-opacity=\"0.5\"/>\n",
                     look.glow.Hex());
    s += "</g>\n</svg>\n";
    return s;
}

std::string Background(const BackgroundLook& look) {
    Dice dice(static_cast<unsigned>(look.id + 101));
    std::string s =
        Open(540, 960) + "<defs>" + GlowFilter("glow", 4) +
        fmt::format("<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" stop-color=\"{}\"/>"
                    "</linearGradient>\n"
                    "<radialGradient id=\"blob\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\">"
                    "<stop offset=\"0\" stop-color=\"{}\" stop-opacity=\"{}\"/>"
                    "<stop offset=\"1\" stop-color=\"{}\" stop-opacity=\"0\"/></radialGradient></defs>\n",
                    look.top.Hex(), look.bottom.Hex(), look.accent.Hex(), look.isLight ? 0.35 : 0.45,
                    look.accent.Hex());
    s += "<rect width=\"540\" height=\"960\" fill=\"url(#sky)\"/>\n";
    // Both blobs extend beyond the canvas and are cut at its edge, so only part of each soft patch
    // shows.
    s += "<ellipse cx=\"120\" cy=\"220\" rx=\"260\" ry=\"220\" fill=\"url(#blob)\"/>\n";
    s += "<ellipse cx=\"470\" cy=\"700\" rx=\"300\" ry=\"260\" fill=\"url(#blob)\"/>\n";
    std::string dotColour = look.isLight ? "#FFFFFF" : "#CFE8FF";
    // Seventy dots with radii from 0.8 to 2.6 and opacities from 0.2 to 0.8, spread over the full
    // canvas. The floor lines are drawn later and so lie over them.
    for (int i = 0; i < 70; ++i) {
        s += fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\" fill-opacity=\"{:.2f}\"/>\n",
            540 * dice.Next(), 960 * dice.Next(), 0.8 + 1.8 * dice.Next(), dotColour,
            0.2 + 0.6 * dice.Next());
    }
    // Perspective floor lines at the bottom, faint.
    for (int i = 0; i <= 12; ++i) {
        s += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"770\" x2=\"{:.1f}\" y2=\"960\" stroke=\"{}\" stroke-opacity=\"0.2\" "
            "stroke-width=\"2\"/>\n",
            270 + (i - 6) * 16.0, -400 + i * 111.7, look.accent.Hex());
    }
    for (int k = 0; k <= 6; ++k) {
        s += fmt::format(
            "<line x1=\"0\" y1=\"{0:.1f}\" x2=\"540\" y2=\"{0:.1f}\" stroke=\"{1}\" stroke-opacity=\"0.2\" "
            "stroke-width=\"2\"/>\n",
            770 + 190 * std::pow(k / 6.0, 1.8), look.accent.Hex());
    }
    s += "</svg>\n";
    return s;
}

std::string CategoryIcon(const NamedLook& look) {
    const std::string c = look.colour.Hex();
    std::string s =
        Open(192, 192) + "<defs>" + GlowFilter("glow", 5) +
        fmt::format("<linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" stop-color=\"#0A0F2E\"/>"
                    "</linearGradient></defs>\n",
                    Rgb{20, 14, 60}.Mix(look.colour, 0.35).Hex());
    s += "<rect x=\"8\" y=\"8\" width=\"176\" height=\"176\" rx=\"36\" fill=\"url(#tile)\"/>\n";
    s += fmt::format(
        "<rect x=\"8\" y=\"8\" width=\"176\" height=\"176\" rx=\"36\" fill=\"none\" stroke=\"{}\" "
        "stroke-width=\"4\" stroke-opacity=\"0.8\"/>\n",
        c);
    // Holds only an opening tag with the shared outline style. Each case adds its shapes and must
    // close the group itself.
    std::string g = fmt::format("<g fill=\"none\" stroke=\"{}\" stroke-width=\"8\" stroke-linecap=\"round\" "
                                "stroke-linejoin=\"round\" filter=\"url(#glow)\">",
                                c);
    switch (look.id) {
    case 0: // a note with a flag
        s += g + "<ellipse cx=\"78\" cy=\"130\" rx=\"20\" ry=\"15\"/><path d=\"M97,128 V52 L130,66\"/></g>\n";
        break;
    case 1: // guitar
        s += g + "<circle cx=\"80\" cy=\"122\" r=\"28\"/><circle cx=\"80\" cy=\"122\" r=\"8\"/>"
                 "<path d=\"M98,102 L146,54\"/><path d=\"M140,46 L154,60\"/></g>\n";
        break;
    case 2: // tree
        s += g +
             "<path d=\"M96,40 L136,100 H112 L144,144 H48 L80,100 H56 Z\"/><path d=\"M96,144 V160\"/></g>\n";
        break;
    case 3: // bell
        s += g + "<path d=\"M60,130 C66,120 64,70 96,62 C128,70 126,120 132,130 Z\"/><circle cx=\"96\" "
                 "cy=\"144\" r=\"8\"/>"
                 "<path d=\"M96,50 V62\"/></g>\n";
        break;
    case 4: // crescent moon
        s += g + "<path d=\"M118,48 A52,52 0 1 0 140,128 A42,42 0 1 1 118,48 Z\"/></g>\n";
        break;
    case 5: // lightning
        s += g + "<path d=\"M108,40 L68,104 H98 L84,152 L128,86 H98 Z\"/></g>\n";
        break;
    case 6: // piano keys
        s += g + "<rect x=\"44\" y=\"56\" width=\"104\" height=\"84\" rx=\"8\"/><path d=\"M70,56 V140 M96,56 "
                 "V140 M122,56 V140\"/></g>\n";
        // The outline group has no fill, so the black keys need a filled group of their own. Each
        // is 14 wide and straddles one of the dividers at 70, 96 and 122.
        s += fmt::format(
            "<g fill=\"{}\"><rect x=\"62\" y=\"56\" width=\"14\" height=\"46\"/><rect x=\"88\" y=\"56\" "
            "width=\"14\" height=\"46\"/><rect x=\"114\" y=\"56\" width=\"14\" height=\"46\"/></g>\n",
            c);
        break;
    // Any id outside 0 to 6 gets the drum, so an unknown category still has an icon.
    default: // drum
        s += g + "<ellipse cx=\"96\" cy=\"84\" rx=\"46\" ry=\"16\"/><path d=\"M50,84 V128 C50,150 142,150 "
                 "142,128 V84\"/>"
                 "<path d=\"M70,40 L92,78 M122,40 L100,78\"/></g>\n";
        break;
    }
    s += "</svg>\n";
    return s;
}

std::string StepTypeIcon(const NamedLook& look) {
    // The cases choose geometry only; colour, stroke and glow come from the group wrapped around
    // it below, so the shapes match in style. Each is centred on 64,64 and leaves a margin for the
    // glow. Ids other than 0, 1 and 2 become a hexagon.
    std::string shape;
    switch (look.id) {
    case 0:
        shape = "<rect x=\"24\" y=\"40\" width=\"80\" height=\"48\" rx=\"10\"/>";
        break;
    case 1:
        shape = "<circle cx=\"64\" cy=\"64\" r=\"38\"/>";
        break;
    case 2:
        shape = "<path d=\"M64,22 L106,64 L64,106 L22,64 Z\"/>";
        break;
    default:
        shape = "<path d=\"M44,28 H84 L104,64 L84,100 H44 L24,64 Z\"/>";
        break;
    }
    return Open(128, 128) + "<defs>" + GlowFilter("glow", 4) + "</defs>\n" +
           fmt::format("<g fill=\"{}\" fill-opacity=\"0.25\" stroke=\"{}\" stroke-width=\"6\" "
                       "stroke-linejoin=\"round\" "
                       "filter=\"url(#glow)\">{}</g>\n</svg>\n",
                       look.colour.Hex(), look.colour.Hex(), shape);
}

// The radius of 32 leaves 16 units on each side for the glow. The white outline does not depend on
// the look's colour, so a dark dot keeps a visible edge.
std::string StepColorIcon(const NamedLook& look) {
    return Open(96, 96) + "<defs>" + GlowFilter("glow", 4) +
           fmt::format(
               "<radialGradient id=\"dot\" cx=\"0.4\" cy=\"0.35\" r=\"0.7\">"
               "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" stop-color=\"{}\"/></radialGradient>"
               "</defs>\n<circle cx=\"48\" cy=\"48\" r=\"32\" fill=\"url(#dot)\" filter=\"url(#glow)\"/>\n"
               "<circle cx=\"48\" cy=\"48\" r=\"32\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\" "
               "stroke-opacity=\"0.8\"/>\n</svg>\n",
               look.colour.Mix({255, 255, 255}, 0.5).Hex(), look.colour.Hex());
}

} // namespace authoring::svg
