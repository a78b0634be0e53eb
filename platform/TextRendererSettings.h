#pragma once
// The rich-text renderer's global settings, read from its settings asset (a text asset):
//
//     # comment
//     font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
//     sizes min=8 max=160
//     sprite ui/sprites/T_钱
//
// `font` is the font file labels are drawn with (a drawing front end that cannot open it keeps
// its own); `sizes` bounds the pixel size a label is drawn at; each `sprite` names a sprite that
// labels may show inline (installed as the TextSpriteSet). Every keyword but `sprite` at most once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct TextRendererSettings {
    static constexpr int DefaultMinPixels = 6;
    static constexpr int DefaultMaxPixels = 240;

    std::string font; // empty: the front end's own
    int minPixels = DefaultMinPixels;
    int maxPixels = DefaultMaxPixels;
    std::vector<std::string> sprites; // sprite asset paths, in order

    // The settings of a settings text. A line that does not read is reported in `errors` (with its
    // line number) and left out; the rest still count.
    static TextRendererSettings Parse(std::string_view text, std::vector<std::string>& errors);

    // The pixel size a label of `size` is drawn at: rounded, and held within the sizes.
    int ClampPixels(float size) const;

    // Replaces the installed settings (the sprite set is installed apart, TextSpriteSet.h).
    static void Install(TextRendererSettings settings);
    static void Clear();
    // The installed settings, or nullptr before any.
    static const TextRendererSettings* Installed();
    // Counts installs, so a front end that keeps fonts open sees a change.
    static uint64_t Generation() { return generation_; }

private:
    inline static bool installed_ = false;
    inline static uint64_t generation_ = 0;
    static TextRendererSettings& Current();
};

} // namespace Platform
