/*
 * Paints a strip and one line of text at the top of the render target, sized by the renderer's
 * scale.
 */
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
    const float s = renderer.Scale();
    const int pixels = TextCache::ClampPixels(LinePixels * s);
    // The 16 is 8 above and 8 below the line, matching the text's offset: at scale 2 the strip is
    // the line skip plus 32.
    const float height = static_cast<float>(text.LineSkip(pixels)) + 16 * s;
    painter.FillRect({0, 0, 1e5f, height}, Strip);
    if (const TextCache::Texture* t = text.Get(text_, pixels))
        painter.Texture(t->texture, {16 * s, 8 * s, static_cast<float>(t->width), static_cast<float>(t->height)}, Letters);
}

} // namespace Platform
