/*
 * Turns marked-up UTF-8 text into a flat list of characters, each with its final colour.
 * ParseRichText decodes the text and walks it; at a '<' ReadTag classifies what follows, and
 * either the whole tag is swallowed or its '<' is kept as an ordinary character. Colours live on a
 * stack whose top colours the next character, while bold, italic and size tags are tracked by name
 * only so that their closing tags can be matched.
 */
#include "engine/text/rich_text.h"

#include "engine/math/color.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

struct NamedColor {
    const char* name;
    SDL_Color color;
};

// Names must be lower case, as ParseTagColor lowers the value before comparing. The array size
// must match the rows, since a spare entry would have a null name.
constexpr std::array<NamedColor, 16> kNamedColors{{
    {"aqua", {0, 255, 255, 255}},
    {"black", {0, 0, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},
    {"cyan", {0, 255, 255, 255}},
    {"green", {0, 128, 0, 255}},
    {"grey", {128, 128, 128, 255}},
    {"lime", {0, 255, 0, 255}},
    {"magenta", {255, 0, 255, 255}},
    {"navy", {0, 0, 128, 255}},
    {"orange", {255, 165, 0, 255}},
    {"purple", {128, 0, 128, 255}},
    {"red", {255, 0, 0, 255}},
    {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"gray", {128, 128, 128, 255}},
}};

enum class TagKind { None, ColorOpen, ColorClose, Ignored };

// length spans '<' to '>' inclusive and can be set even when kind is None, so check kind before
// skipping the tag.
struct Tag {
    TagKind kind = TagKind::None;
    SDL_Color color{};
    std::size_t length = 0;
    std::string name;
    bool isClosing = false;
};

// Reads a tag starting at text[at] == '<'.
Tag ReadTag(std::u32string_view text, std::size_t at) {
    Tag tag;
    const std::size_t close = text.find(U'>', at + 1);
    // An unclosed '<' and an empty pair of brackets are plain text. Past this point body has at
    // least one character, so body[0] exists.
    if (close == std::u32string_view::npos || close == at + 1) {
        return tag;
    }
    std::string body;
    for (std::size_t i = at + 1; i < close; ++i) {
        if (text[i] > 0x7f) {
            return tag;
        }
        body.push_back(static_cast<char>(text[i]));
    }
    tag.length = close - at + 1;
    if (body[0] == '/') {
        tag.isClosing = true;
        tag.name = Lower(body.substr(1));
        if (tag.name == "color") {
            tag.kind = TagKind::ColorClose;
        } else if (tag.name == "b" || tag.name == "i" || tag.name == "size") {
            tag.kind = TagKind::Ignored;
        }
        return tag;
    }
    const std::size_t equals = body.find('=');
    tag.name = Lower(body.substr(0, equals));
    std::string value = equals == std::string::npos ? std::string() : body.substr(equals + 1);
    // Needs two characters, so a lone quote is not taken for both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (tag.name == "color" && ParseTagColor(value, tag.color)) {
        tag.kind = TagKind::ColorOpen;
    } else if ((tag.name == "b" || tag.name == "i") && equals == std::string::npos) {
        tag.kind = TagKind::Ignored;
    } else if (tag.name == "size" && !value.empty()) {
        // Any non-empty value will do: size=big is removed just like size=20, while size with no
        // value stays as text.
        tag.kind = TagKind::Ignored;
    }
    return tag;
}

} // namespace

bool ParseTagColor(std::string_view value, SDL_Color& color) {
    if (!value.empty() && value[0] == '#') {
        std::optional<Color> parsed = Color::FromHex(value);
        if (!parsed) {
            return false;
        }
        auto byte = [](float channel) {
            // Rounds to nearest: 0.5 becomes 127.5 and then 128.
            return static_cast<Uint8>(std::lround(Mathf::Clamp01(channel) * 255.0f));
        };
        color = {byte(parsed->r), byte(parsed->g), byte(parsed->b), byte(parsed->a)};
        return true;
    }
    const std::string name = Lower(value);
    for (const NamedColor& named : kNamedColors) {
        if (name == named.name) {
            color = named.color;
            return true;
        }
    }
    return false;
}

std::vector<RichChar> ParseRichText(std::string_view text, SDL_Color baseColor, bool richText) {
    const std::u32string chars = DecodeUtf8(text);
    std::vector<RichChar> out;
    out.reserve(chars.size());
    // The base colour at the bottom is never popped, so back() has an entry to return.
    std::vector<SDL_Color> colors{baseColor};
    std::vector<std::string> openIgnored;
    for (std::size_t i = 0; i < chars.size();) {
        if (richText && chars[i] == U'<') {
            const Tag tag = ReadTag(chars, i);
            bool isConsumed = false;
            switch (tag.kind) {
            case TagKind::ColorOpen:
                colors.push_back(tag.color);
                isConsumed = true;
                break;
            case TagKind::ColorClose:
                if (colors.size() > 1) {
                    colors.pop_back();
                    isConsumed = true;
                }
                break;
            case TagKind::Ignored:
                if (!tag.isClosing) {
                    openIgnored.push_back(tag.name);
                    isConsumed = true;
                } else if (auto it = std::find(openIgnored.rbegin(), openIgnored.rend(), tag.name);
                           it != openIgnored.rend()) {
                    // base() of a reverse iterator is one past its element, hence std::next. The
                    // newest match goes, wherever it sits, so overlapping b and i tags are both
                    // removed.
                    openIgnored.erase(std::next(it).base());
                    isConsumed = true;
                }
                break;
            case TagKind::None:
                break;
            }
            if (isConsumed) {
                i += tag.length;
                continue;
            }
        }
        // Only the '<' of a rejected tag is emitted; scanning resumes right after it, so a second
        // '<' just behind can still open a tag.
        out.push_back(RichChar{chars[i], colors.back()});
        ++i;
    }
    return out;
}

} // namespace engine
