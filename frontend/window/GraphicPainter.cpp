/*
 * Turns images, labels and toggles into fills, outlines and text textures on the painter. An image
 * first gets its colour, then its alpha and state tint, and then goes down one of three paths: cut
 * around holes, partly filled, or a plain quad. A label goes through a cached layout whose pieces
 * are drawn one by one. Both caches are keyed by object address and stamped with the frame number
 * from SetFrame, which Sweep compares to drop old entries, so the frame has to advance for
 * sweeping to have an effect.
 */
#include "frontend/window/GraphicPainter.h"

#include "platform/Asset.h"
#include "platform/Controls.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "platform/TextSpriteSet.h"
#include "frontend/window/TextCache.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float Pi = 3.14159265f;
// An image without a picture and left white in the data: drawn as a plain panel, so that the
// white labels on it stay readable.
constexpr Color PanelColor{0.26f, 0.3f, 0.38f, 0.6f};
constexpr Color PanelEdge{0.55f, 0.6f, 0.7f, 0.6f};
// A sprite whose data gives no colour.
constexpr Color SpriteDefault{0.5f, 0.56f, 0.66f, 1};

// The weights add up to 1, so white gives 1 and the 0.6 threshold in Contrast lies on a scale from
// 0 to 1.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color Contrast(Color on, float alpha) {
    return Luminance(on) > 0.6f ? Color{0.08f, 0.08f, 0.1f, alpha} : Color{1, 1, 1, alpha};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

Color Tinted(Color color, const PaintState& state) {
    // The two states can apply together, in this order: a white channel goes to 0.78 when pressed,
    // then to 0.78 * 0.5 + 0.12 = 0.51 when dimmed. Pressing leaves alpha alone; dimming cuts it
    // to 55%.
    if (state.pressed) color = {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a};
    if (state.dimmed) color = {color.r * 0.5f + 0.12f, color.g * 0.5f + 0.12f, color.b * 0.5f + 0.12f, color.a * 0.55f};
    return color;
}

Color GraphicPainter::ImageColor(const Image& image, bool& placeholder) {
    const Sprite* sprite = image.sprite.Get();
    placeholder = sprite == nullptr && image.color.r == 1 && image.color.g == 1 && image.color.b == 1;
    if (placeholder) return PanelColor;
    if (sprite == nullptr) return {image.color.r, image.color.g, image.color.b, 1};
    Color c = Multiply(image.color, sprite->hasColor ? sprite->color : SpriteDefault);
    // Multiply has mixed in the image's own alpha. It is replaced by the sprite's here, since
    // DrawImage multiplies by EffectiveAlpha afterwards.
    c.a = sprite->hasColor ? sprite->color.a : 1;
    return c;
}

void GraphicPainter::DrawImage(const Image& image, const Quad& quad, const PaintState& state, const std::vector<SDL_FRect>* holes) {
    const float alpha = image.EffectiveAlpha();
    // 0.002 is about half a step of an 8-bit alpha, so what is skipped would hardly show.
    if (alpha <= 0.002f) return;
    bool placeholder = false;
    Color color = ImageColor(image, placeholder);
    color.a *= alpha;
    color = Tinted(color, state);
    const SDL_FRect bounds = quad.Bounds();
    // Holes win over the fill type, and this path paints the upright bounds instead of the quad
    // itself.
    if (holes != nullptr)
        DrawMasked(bounds, *holes, color);
    else if (image.type == ImageType::Filled)
        DrawFilled(image, quad, color);
    else
        painter_.FillQuad(quad, color);
    if (placeholder) painter_.Outline(bounds, Tinted({PanelEdge.r, PanelEdge.g, PanelEdge.b, PanelEdge.a * alpha}, state), std::max(1.0f, 2 * scale_));
    const Sprite* sprite = image.sprite.Get();
    if (sprite != nullptr && !sprite->text.empty() && bounds.h >= 12 * scale_) {
        const std::string& caption = Caption(*sprite);
        // The smaller of a height and a width limit: in a box 200 by 100 a caption of 20 bytes
        // gets min(30, 200 * 1.5 / 20) = 15 before clamping. Counting at least 3 bytes avoids a
        // division by zero and keeps very short captions from growing too large.
        const int pixels = TextCache::ClampPixels(std::min(bounds.h * 0.3f, bounds.w * 1.5f / static_cast<float>(std::max<size_t>(3, caption.size()))));
        DrawCaption(caption, bounds, pixels, Contrast(color, color.a));
    }
}

const std::string& GraphicPainter::Caption(const Sprite& sprite) {
    CachedCaption& cached = captions_[&sprite];
    // A usedFrame of 0 marks an entry the lookup has just created. The text is compared as well,
    // because the key is only an address and the sprite's text may have changed.
    if (cached.usedFrame == 0 || cached.texts != TextSpriteSet::Generation() || cached.source != sprite.text) {
        cached.texts = TextSpriteSet::Generation();
        cached.source = sprite.text;
        cached.shown = TextSpriteSet::ShownText(sprite.text);
    }
    // Frame 0 is stored as 1, otherwise an entry used then would look new on the next call. The
    // returned reference holds until Sweep erases the entry.
    cached.usedFrame = std::max<int64_t>(1, frame_);
    return cached.shown;
}

void GraphicPainter::DrawFilled(const Image& image, const Quad& quad, Color color) {
    const float f = image.FillAmount();
    if (f <= 0) return;
    const int origin = image.fillOrigin;
    // Corners are given as fractions of the quad, with v growing upwards, so the part follows a
    // rotated quad. With f = 0.25, a horizontal fill of origin 1 covers u from 0.75 to 1.
    auto part = [&](float u0, float v0, float u1, float v1) {
        painter_.FillQuad(Quad{{quad.At(u0, v0), quad.At(u0, v1), quad.At(u1, v1), quad.At(u1, v0)}}, color);
    };
    switch (image.fillMethod) {
    case FillMethod::Horizontal: return origin == 1 ? part(1 - f, 0, 1, 1) : part(0, 0, f, 1);
    case FillMethod::Vertical: return origin == 1 ? part(0, 1 - f, 1, 1) : part(0, 0, 1, f);
    case FillMethod::Radial90: {
        // From a corner: bottom-left, top-left, top-right, bottom-right; clockwise starts up the
        // left edge's side.
        static const SDL_FPoint corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Angles count from the right, with Pi / 2 pointing up. From the bottom-left corner a
        // clockwise fill starts upwards and turns towards the right, staying inside the quad.
        static const float clockwiseStart[4] = {Pi / 2, 0, -Pi / 2, Pi};
        const int o = std::clamp(origin, 0, 3);
        // Counterclockwise starts at the other end of the same quarter: at the bottom-left that is
        // 0, turning up to Pi / 2. The clamp on the origin keeps the table index in range.
        const float start = image.fillClockwise ? clockwiseStart[o] : clockwiseStart[o] - Pi / 2;
        return painter_.FillSector(quad, corners[o], start, f * Pi / 2, image.fillClockwise, color);
    }
    case FillMethod::Radial180: {
        // From an edge's middle: bottom, left, top, right.
        static const SDL_FPoint middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float clockwiseStart[4] = {Pi, Pi / 2, 0, -Pi / 2};
        const int o = std::clamp(origin, 0, 3);
        // The half circle works the same way: from the bottom middle, clockwise runs from Pi over
        // the top to 0, and counterclockwise from 0 to Pi.
        const float start = image.fillClockwise ? clockwiseStart[o] : clockwiseStart[o] - Pi;
        return painter_.FillSector(quad, middles[o], start, f * Pi, image.fillClockwise, color);
    }
    case FillMethod::Radial360: {
        // From the centre, starting at the bottom, right, top or left.
        static const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};
        // A full turn has no other end to start from, so both directions share one start angle.
        return painter_.FillSector(quad, {0.5f, 0.5f}, starts[std::clamp(origin, 0, 3)], f * 2 * Pi, image.fillClockwise, color);
    }
    }
}

// The area cut into cells along every hole edge; the cells outside every hole are filled.
void GraphicPainter::DrawMasked(const SDL_FRect& area, const std::vector<SDL_FRect>& holes, Color color) {
    xs_.clear();
    ys_.clear();
    xs_.insert(xs_.end(), {area.x, area.x + area.w});
    ys_.insert(ys_.end(), {area.y, area.y + area.h});
    for (const SDL_FRect& h : holes) {
        // Clamping makes a hole outside the area collapse onto its border, where the duplicates
        // are removed below. An area from 0 to 100 with a hole from 20 to 60 gives the cuts 0, 20,
        // 60, 100.
        xs_.insert(xs_.end(), {std::clamp(h.x, area.x, area.x + area.w), std::clamp(h.x + h.w, area.x, area.x + area.w)});
        ys_.insert(ys_.end(), {std::clamp(h.y, area.y, area.y + area.h), std::clamp(h.y + h.h, area.y, area.y + area.h)});
    }
    std::sort(xs_.begin(), xs_.end());
    std::sort(ys_.begin(), ys_.end());
    xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
    ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());
    for (size_t i = 0; i + 1 < xs_.size(); ++i)
        for (size_t j = 0; j + 1 < ys_.size(); ++j) {
            // No hole edge runs through the inside of a cell, so its centre speaks for the whole
            // cell. Cells do not overlap, which keeps a translucent dim even where holes do.
            const float cx = (xs_[i] + xs_[i + 1]) * 0.5f, cy = (ys_[j] + ys_[j + 1]) * 0.5f;
            const bool cut = std::any_of(holes.begin(), holes.end(),
                                         [&](const SDL_FRect& h) { return cx > h.x && cx < h.x + h.w && cy > h.y && cy < h.y + h.h; });
            if (!cut) painter_.FillRect({xs_[i], ys_[j], xs_[i + 1] - xs_[i], ys_[j + 1] - ys_[j]}, color);
        }
}

const TextBlock& GraphicPainter::Layout(const TextLabel& label, int pixels, float width) {
    CachedLayout& cached = layouts_[&label];
    // Whole pixels are both compared and laid out, so a width wavering by a fraction does not
    // rebuild the text each time.
    const int w = static_cast<int>(std::lround(std::max(0.0f, width)));
    // The instance id tells a new label from an earlier one at the same address. Whatever feeds
    // Build has to be part of this test, or a stale layout would be returned.
    if (cached.instanceId != label.GetInstanceID() || cached.pixels != pixels || cached.width != w || cached.maxVisible != label.maxVisibleCharacters ||
        cached.rich != label.richText || cached.alignment != label.alignment || cached.source != label.Text() || cached.usedFrame == 0 ||
        cached.texts != TextSpriteSet::Generation()) {
        cached.texts = TextSpriteSet::Generation();
        cached.instanceId = label.GetInstanceID();
        cached.pixels = pixels;
        cached.width = w;
        cached.maxVisible = label.maxVisibleCharacters;
        cached.rich = label.richText;
        cached.alignment = label.alignment;
        cached.source = label.Text();
        cached.block = TextLayout::Build(text_, cached.source, label.richText, label.maxVisibleCharacters, pixels, static_cast<float>(w), label.alignment);
    }
    cached.usedFrame = std::max<int64_t>(1, frame_);
    return cached.block;
}

void GraphicPainter::DrawLabel(const TextLabel& label, const Quad& quad, float scale, const PaintState& state) {
    const float alpha = label.EffectiveAlpha();
    if (alpha <= 0.002f || label.Text().empty()) return;
    const int pixels = TextCache::ClampPixels(label.fontSize * scale);
    const SDL_FRect bounds = quad.Bounds();
    const TextBlock& block = Layout(label, pixels, bounds.w);
    Color color = Tinted({label.color.r, label.color.g, label.color.b, alpha}, state);
    // Centres the block vertically: 30 high in a box of 40 starts 5 down, and a block taller than
    // its box sticks out equally above and below.
    DrawPieces(block, bounds.x, bounds.y + (bounds.h - block.height) * 0.5f, color);
}

void GraphicPainter::DrawPieces(const TextBlock& block, float x, float y, Color color) {
    for (const TextPiece& piece : block.pieces) {
        const SDL_FRect box{x + piece.x, y + piece.y, piece.width, piece.height};
        switch (piece.kind) {
        case TextPiece::Kind::Text:
            // The texture keeps its own size; the piece supplies only the position.
            if (const TextCache::Texture* t = text_.Get(piece.text, block.pixels))
                painter_.Texture(t->texture, {box.x, box.y, static_cast<float>(t->width), static_cast<float>(t->height)}, color);
            break;
        case TextPiece::Kind::Sprite: {
            // The chip keeps its own colour but fades with the label, and its text is set at three
            // quarters of the label's size, 18 for 24.
            Color chip = piece.color;
            chip.a *= color.a;
            painter_.FillRect(box, chip);
            DrawCaption(piece.text, box, std::max(TextCache::MinPixels, block.pixels * 3 / 4), Contrast(chip, color.a));
            break;
        }
        case TextPiece::Kind::Missing:
            painter_.Outline(box, color, std::max(1.0f, static_cast<float>(block.pixels) / 14));
            break;
        }
    }
}

// Text is neither shrunk nor clipped to the box, so a caption wider than it overhangs equally on
// both sides.
void GraphicPainter::DrawCaption(std::string_view text, const SDL_FRect& box, int pixels, Color color) {
    const TextCache::Texture* t = text_.Get(text, pixels);
    if (t == nullptr) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    painter_.Texture(t->texture, {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h}, color);
}

void GraphicPainter::DrawToggleState(const Toggle& toggle, const Quad& quad, const PaintState& state) {
    // A toggle with a check mark shows its state by it; one without gets a lamp at its right end.
    if (toggle.graphic) return;
    const SDL_FRect b = quad.Bounds();
    // At scale 1 a toggle 60 high gets a radius of 10.8. Its centre lies 1.8 radii from the right
    // end, leaving a gap of 0.8 radii.
    const float r = std::clamp(b.h * 0.18f, 5.0f * scale_, 20.0f * scale_);
    const SDL_FPoint c{b.x + b.w - r * 1.8f, b.y + b.h * 0.5f};
    painter_.FillDisc(c, r, Tinted({0.1f, 0.1f, 0.12f, 0.8f}, state));
    if (toggle.IsOn()) painter_.FillDisc(c, r * 0.75f, Tinted({0.35f, 0.85f, 0.45f, 1}, state));
}

// Keys are not dereferenced here, so entries of labels or sprites that no longer exist can be
// dropped too. References from Layout and Caption to erased entries end with this call.
void GraphicPainter::Sweep(int64_t frames) {
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frame_ - it->second.usedFrame > frames ? layouts_.erase(it) : std::next(it);
    for (auto it = captions_.begin(); it != captions_.end();)
        it = frame_ - it->second.usedFrame > frames ? captions_.erase(it) : std::next(it);
}

} // namespace Platform
