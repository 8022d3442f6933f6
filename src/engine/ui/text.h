#pragma once

#include "engine/text/text_anchor.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_mesh.h"

#include <memory>
#include <string>

namespace engine {

class Font;

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

// Text in the rect, laid out in canvas units and rasterised at the canvas's
// pixel scale, so it is crisp at every screen size. Rich-text colour tags
// colour parts of it; color tints the whole. Lines past the rect's bottom are
// still drawn.
class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font; // null: the game's default face
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Best fit: the largest size from resizeTextMinSize to resizeTextMaxSize
    // at which the text fits the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // Canvas units: the width of the longest line unwrapped, and the height
    // of the text wrapped at the rect's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size best fit chose at the last draw (fontSize without best fit).
    int cachedFontSize() const { return lastFontSize; }

    void Draw(UIDrawContext& context) override;

private:
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0;
        float boxWidth = 0.0f;
        float boxHeight = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool isWrapping = true;
        bool isRich = true;
        float lineSpacing = 1.0f;
        Color color;
        bool operator==(const LayoutKey&) const = default;
    };
    Font* ResolveFont() const;
    float LayoutScale() const;
    int ChooseFontSize(Font& resolved, float pixelsPerUnit, float boxWidth, float boxHeight) const;

    LayoutKey cachedKey;
    TextLayout cachedLayout;
    bool hasCachedLayout = false;
    std::vector<TextMeshPart> parts;
    int lastFontSize = 0;
};

} // namespace engine
