#pragma once
// The sprite set of the rich-text renderer: the inline sprites a label may name. A sprite may
// carry an alt text (`text=$` in its .sprites line) that text-only renderings (PlainText,
// VisibleText) show in place of "[name]". While a set is installed, a label given a text that
// names a sprite outside the set logs a warning, once per name.
//
// Sprite texts (alt texts and the stand-in captions of pictures) may be keys of the game's
// localisation: what is shown goes through the resolver the game installs, and a text it does
// not know shows as written.
#include "platform/Asset.h"
#include "platform/Object.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class TextSpriteSet {
public:
    // Replaces the installed set (and forgets which unknown names were logged).
    static void Install(const std::vector<Sprite*>& sprites);
    static void Clear();
    static bool Installed();
    static bool Contains(std::string_view name);
    // How a text-only rendering shows the sprite: its alt text, else "[name]".
    static std::string Render(std::string_view name);
    // The sprite of that name in the installed set (for its colour), or nullptr.
    static const Sprite* SpriteOf(std::string_view name);
    // Logs the sprites of `text` the set lacks, each name once.
    static void CheckText(std::string_view text);

    // The resolver returns the shown text of a sprite text, or an empty one when it has none.
    using TextResolver = std::string (*)(std::string_view text);
    static void SetTextResolver(TextResolver resolver) {
        resolver_ = resolver;
        TextsChanged();
    }
    static std::string ShownText(std::string_view text);
    // What a resolver returns changed (another language): drawings that keep shown texts redo them.
    static void TextsChanged() { ++generation_; }
    static uint64_t Generation() { return generation_; }

private:
    struct Entry {
        std::string name;
        std::string text;
        Handle<Sprite> sprite;
    };
    static const Entry* Find(std::string_view name);
    inline static TextResolver resolver_ = nullptr;
    inline static uint64_t generation_ = 0;
    inline static bool installed_ = false;
    inline static std::vector<Entry> entries_;
    inline static std::set<std::string, std::less<>> logged_;
};

} // namespace Platform
