#pragma once
// A label's text laid out for drawing: lines wrapped to its width, each line a row of pieces -
// runs of text the font has, inline sprites (shown by their alt text on their colour) and
// placeholder boxes for code points the font lacks. Positions are pixels from the top left of the
// text block.
#include "platform/Graphics.h"
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class TextCache;

struct TextPiece {
    enum class Kind { Text, Sprite, Missing } kind = Kind::Text;
    std::string text; // the run, or the sprite's alt text
    float x = 0, y = 0, width = 0, height = 0;
    Color color = Color::White(); // a sprite's colour
};

struct TextBlock {
    std::vector<TextPiece> pieces;
    float width = 0;  // the widest line
    float height = 0; // all lines
    int pixels = 0;
    int Count(TextPiece::Kind kind) const;
};

struct TextLayout {
    static constexpr float MinWrapEms = 12;
    // Lays out `text` (rich text when `rich`; at most maxVisible characters) at `pixels`, wrapping
    // at blanks to `maxWidth`, but no narrower than MinWrapEms letters of the size (<= 0: no
    // wrap). A word longer than a line overflows it. Alignment is within maxWidth (or the widest
    // line without one).
    static TextBlock Build(TextCache& cache, std::string_view text, bool rich, int maxVisible, int pixels, float maxWidth,
                           TextAlignment alignment);
};

} // namespace Platform
