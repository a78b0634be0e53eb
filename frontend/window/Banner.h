#pragma once
// A line of text in a strip across the top of the window, over the game's screen, for what the
// player must know at once (a save that fails). Nothing is drawn while its text is empty.
#include <string>

namespace Platform {

class SceneRenderer;

class Banner {
public:
    void Set(std::string text) { text_ = std::move(text); }
    const std::string& Text() const { return text_; }
    void Draw(SceneRenderer& renderer) const;

private:
    std::string text_;
};

} // namespace Platform
