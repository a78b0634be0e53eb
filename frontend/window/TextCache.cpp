/*
 * Turns strings into textures through SDL_ttf and keeps both the opened fonts and the rendered
 * lines for reuse. Get looks a line up by text and pixel size, and on a miss renders it with the
 * font of that size. SetFrame should run before the frame's lookups, because its number stamps
 * each entry used and Sweep judges age by that stamp. It may also change the font, which empties
 * both caches.
 */
#include "frontend/window/TextCache.h"

#include "platform/Log.h"
#include "platform/TextRendererSettings.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform {

// Needs `at` inside the text; it moves on by at least one byte, so a loop over the text ends.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char c = byte(at);
    // The lead byte tells how many continuation bytes follow, -1 meaning it cannot lead. For C3
    // A9, extra is 1, the mask 0x1F leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    uint32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
    int i = 1;
    for (; i <= extra && continuation(at + static_cast<size_t>(i)); ++i) cp = (cp << 6) | (byte(at + static_cast<size_t>(i)) & 0x3F);
    if (extra >= 0 && i > extra) {
        at += static_cast<size_t>(extra) + 1;
        return cp;
    }
    // A broken sequence (a cut one, a stray continuation byte) reads as one U+FFFD.
    at += static_cast<size_t>(i);
    // Up to three leftover continuation bytes are swallowed, so one damaged character gives one
    // replacement. E2 82 followed by 'A' yields U+FFFD and stops at the 'A'.
    for (int more = 0; more < 3 && continuation(at); ++more) ++at;
    return 0xFFFD;
}

std::unique_ptr<TextCache> TextCache::Open(SDL_Renderer* renderer, const std::string& fontPath, std::string& why) {
    std::unique_ptr<TextCache> self(new TextCache());
    self->renderer_ = renderer;
    self->fontPath_ = fontPath;
    if (TTF_Init() != 0) {
        why = std::string("cannot start the font library (") + TTF_GetError() + ")";
        return nullptr;
    }
    self->ttfStarted_ = true;
    // The font opened for this check stays cached for size 32.
    if (self->Font(32) == nullptr) {
        why = "cannot open the font " + fontPath + " (" + TTF_GetError() + "); the package fonts-dejavu-core installs it";
        return nullptr;
    }
    return self;
}

// Fonts must close before the library quits, and the renderer must still exist when the textures
// are destroyed.
TextCache::~TextCache() {
    CloseAll();
    if (ttfStarted_) TTF_Quit();
}

// Ends the life of every pointer that Get and Font have handed out.
void TextCache::CloseAll() {
    for (auto& [key, entry] : textures_)
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    textures_.clear();
    for (auto& [pixels, font] : fonts_)
        if (font != nullptr) TTF_CloseFont(font);
    fonts_.clear();
}

void TextCache::FollowSettings() {
    if (settingsGeneration_ == TextRendererSettings::Generation()) return;
    // Noted before the font is tried, so one that does not open is warned about once per
    // generation, not every frame.
    settingsGeneration_ = TextRendererSettings::Generation();
    const TextRendererSettings* settings = TextRendererSettings::Installed();
    if (settings == nullptr || settings->font.empty() || settings->font == fontPath_) return;
    TTF_Font* probe = TTF_OpenFont(settings->font.c_str(), 32);
    if (probe == nullptr) {
        Log(LogLevel::Warning, "the text settings' font " + settings->font + " does not open (" + TTF_GetError() +
                                   "); the window keeps " + fontPath_);
        return;
    }
    TTF_CloseFont(probe);
    // Keys hold no font path, so entries of the old font would otherwise be served as the new
    // one's.
    CloseAll();
    fontPath_ = settings->font;
}

int TextCache::ClampPixels(float pixels) {
    if (const TextRendererSettings* settings = TextRendererSettings::Installed()) return settings->ClampPixels(pixels);
    // Tested before rounding, as lround has no defined result for NaN or infinity.
    if (!std::isfinite(pixels)) return MinPixels;
    return std::clamp(static_cast<int>(std::lround(pixels)), MinPixels, MaxPixels);
}

TTF_Font* TextCache::Font(int pixels) {
    pixels = std::clamp(pixels, MinPixels, MaxPixels);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixels);
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A null font is stored too, so a size that failed is not opened again until CloseAll.
    fonts_.emplace(pixels, font);
    return font;
}

bool TextCache::Provides(uint32_t codePoint, int pixels) {
    TTF_Font* font = Font(pixels);
    return font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

int TextCache::Advance(uint32_t codePoint, int pixels) {
    TTF_Font* font = Font(pixels);
    int minx, maxx, miny, maxy, advance = 0;
    if (font == nullptr || TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance;
}

int TextCache::LineSkip(int pixels) {
    TTF_Font* font = Font(pixels);
    return font == nullptr ? pixels : TTF_FontLineSkip(font);
}

// The pointer stays good while other entries are added, since unordered_map does not move its
// elements; it ends when Sweep or CloseAll drops the entry.
const TextCache::Texture* TextCache::Get(std::string_view text, int pixels) {
    if (text.empty()) return nullptr;
    pixels = std::clamp(pixels, MinPixels, MaxPixels);
    // KeyView borrows the caller's text, so a hit builds no string.
    auto it = textures_.find(KeyView{text, pixels});
    if (it != textures_.end()) {
        it->second.usedFrame = frame_;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    Texture entry;
    entry.usedFrame = frame_;
    // SDL_ttf wants a terminated string, which a view does not promise; the copy then becomes the
    // key.
    std::string owned(text);
    if (TTF_Font* font = Font(pixels)) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255})) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // A failure is kept too, so that it is not retried every frame.
    auto [placed, inserted] = textures_.emplace(Key{std::move(owned), pixels}, entry);
    return placed->second.texture != nullptr ? &placed->second : nullptr;
}

void TextCache::Sweep(int64_t frame, int64_t frames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With frame 100 and frames 60, an entry last used in frame 40 stays and one from 39 goes.
        // Failed entries age out as well, so their text is tried again when next asked for; fonts
        // are kept.
        if (frame - it->second.usedFrame > frames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform
