#include "frontend/window/Banner.h"

#include "frontend/window/Painter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/TextCache.h"

namespace Platform {

namespace {
constexpr int LinePixels = 30;
constexpr Color Strip{0.7f, 0.1f, 0.1f, 1};
constexpr Color Letters{1, 1, 1, 1};
} // namespace

void Banner::Draw(SceneRenderer& renderer) const {
    if (text_.empty()) return;
    Painter& painter = renderer.GetPainter();
    TextCache& text = renderer.Text();
    const float height = static_cast<float>(text.LineSkip(LinePixels)) + 16;
    painter.FillRect({0, 0, 1e5f, height}, Strip);
    if (const TextCache::Texture* t = text.Get(text_, LinePixels))
        painter.Texture(t->texture, {16, 8, static_cast<float>(t->width), static_cast<float>(t->height)}, Letters);
}

} // namespace Platform
