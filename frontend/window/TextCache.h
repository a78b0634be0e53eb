#pragma once
// Fonts and text textures of the window, cached by content: a label that shows the same text as
// in the frame before costs a lookup, no allocation. Text is rendered white and tinted when drawn.
//
// One font file (the default: DejaVu Sans of fonts-dejavu-core), opened once per pixel size. A
// code point the font lacks is not rendered: the layout puts a placeholder box in its place.
// Entries not used for a while are freed by Sweep. Once the renderer's settings are installed
// (TextRendererSettings.h) their font replaces this one, and their sizes bound the pixel sizes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Platform {

class TextCache {
public:
    static constexpr const char* DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int MinPixels = 6;
    static constexpr int MaxPixels = 240;

    // Starts the font library and checks the font file; nullptr with the reason.
    static std::unique_ptr<TextCache> Open(SDL_Renderer* renderer, const std::string& fontPath, std::string& why);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t usedFrame = 0;
    };
    // The texture of one line of text at `pixels` (clamped); nullptr for empty text or a failure.
    const Texture* Get(std::string_view text, int pixels);
    TTF_Font* Font(int pixels);
    bool Provides(uint32_t codePoint, int pixels);
    // The advance of a code point (0 when the font lacks it).
    int Advance(uint32_t codePoint, int pixels);
    int LineSkip(int pixels);
    // Frees what no frame used in the last `frames` frames.
    void Sweep(int64_t frame, int64_t frames);
    // Each frame: also takes up newly installed renderer settings.
    void SetFrame(int64_t frame) {
        frame_ = frame;
        FollowSettings();
    }
    size_t TextureCount() const { return textures_.size(); }
    static int ClampPixels(float pixels);

private:
    TextCache() = default;
    // Switches to the installed settings' font when it opens; the old one stays otherwise.
    void FollowSettings();
    void CloseAll();

    struct Key {
        std::string text;
        int pixels = 0;
    };
    struct KeyView {
        std::string_view text;
        int pixels = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const { return std::hash<std::string_view>{}(k.text) * 31 + static_cast<size_t>(k.pixels); }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.pixels}); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.pixels}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a).pixels == View(b).pixels && View(a).text == View(b).text;
        }
    };

    SDL_Renderer* renderer_ = nullptr;
    std::string fontPath_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<Key, Texture, Hash, Equal> textures_;
    int64_t frame_ = 0;
    uint64_t settingsGeneration_ = 0;
    bool ttfStarted_ = false;
};

// The next code point of UTF-8 text at `at` (advanced past it); a broken byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& at);

} // namespace Platform
