/*
 * Keeps one shared list of named sprites and answers from it what a label's sprite name shows as.
 * Install and Clear replace the list and the logged names together; Render, SpriteOf and CheckText
 * treat the set as empty or do nothing while none is installed.
 */
#include "platform/TextSpriteSet.h"

#include "platform/Graphics.h"
#include "platform/Log.h"

namespace Platform {

void TextSpriteSet::Install(const std::vector<Sprite*>& sprites) {
    entries_.clear();
    logged_.clear();
    // Null sprites are skipped. The name and alt text are kept in the entry, so Render needs no
    // live sprite.
    for (Sprite* s : sprites)
        if (s != nullptr) entries_.push_back({s->Name(), s->text, Handle<Sprite>(s)});
    installed_ = true;
}

void TextSpriteSet::Clear() {
    entries_.clear();
    logged_.clear();
    installed_ = false;
}

bool TextSpriteSet::Installed() { return installed_; }

// The first entry wins when names repeat. The pointer holds only until the next Install or Clear,
// which empty the list.
const TextSpriteSet::Entry* TextSpriteSet::Find(std::string_view name) {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool TextSpriteSet::Contains(std::string_view name) { return Find(name) != nullptr; }

const Sprite* TextSpriteSet::SpriteOf(std::string_view name) {
    const Entry* e = installed_ ? Find(name) : nullptr;
    return e != nullptr ? e->sprite.Get() : nullptr;
}

std::string TextSpriteSet::Render(std::string_view name) {
    const Entry* e = installed_ ? Find(name) : nullptr;
    // A sprite without alt text shows like an unknown one: "coin" gives "[coin]".
    if (e != nullptr && !e->text.empty()) return ShownText(e->text);
    std::string shown;
    shown.reserve(name.size() + 2);
    shown += '[';
    shown.append(name);
    shown += ']';
    return shown;
}

std::string TextSpriteSet::ShownText(std::string_view text) {
    if (resolver_ != nullptr && !text.empty())
        if (std::string shown = resolver_(text); !shown.empty()) return shown;
    return std::string(text);
}

void TextSpriteSet::CheckText(std::string_view text) {
    if (!installed_ || text.find("<sprite") == std::string_view::npos) return;
    std::string name;
    // NextSprite fills `name` and returns where the next search goes on, so `continue` still
    // advances.
    for (size_t at = RichText::NextSprite(text, 0, name); at != std::string_view::npos; at = RichText::NextSprite(text, at, name)) {
        if (Contains(name) || logged_.count(name) != 0) continue;
        logged_.insert(name);
        Log(LogLevel::Warning, "the text names the sprite '" + name + "', which the sprite set lacks");
    }
}

} // namespace Platform
