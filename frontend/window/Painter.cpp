/*
 * Turns drawing calls into a list of commands and replays that list through SDL on Submit. A frame
 * runs Begin, then the drawing calls, then optionally Unchanged, then Submit, which keeps a copy
 * for the next comparison. Shapes other than plain rectangles and textures become triangles in
 * shared vertex and index arrays, and clip changes are commands too, so that they take effect at
 * the right place in the replay.
 */
#include "frontend/window/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c) { return SDL_Vertex{p, c, SDL_FPoint{0, 0}}; }

// Where a ray from `o` (fractions of the unit square) along `d` leaves the square.
SDL_FPoint Exit(SDL_FPoint o, float dx, float dy) {
    // Takes the nearest wall the ray heads for. From (0.5, 0.5) along (1, 0), t is 0.5 and the
    // exit is (1, 0.5). The small thresholds keep nearly parallel walls out of the division, and a
    // ray without direction ends with t = 0, at its origin.
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - o.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -o.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - o.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -o.y / dy);
    if (t > 1e8f) t = 0;
    return {o.x + dx * t, o.y + dy * t};
}

} // namespace

SDL_Color ToSdl(Color color) { return SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// The upright box around the corners; for a turned quad it is larger than the quad itself.
SDL_FRect Quad::Bounds() const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const SDL_FPoint& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// With p0 (0, 100), p1 (0, 0), p2 (200, 0) and p3 (200, 100), At(0.25, 1) mixes (50, 100) and (50,
// 0) into (50, 0).
SDL_FPoint Quad::At(float u, float v) const {
    // Bilinear between the corners: bottom edge p0 -> p3, top edge p1 -> p2.
    const SDL_FPoint bottom{p[0].x + (p[3].x - p[0].x) * u, p[0].y + (p[3].y - p[0].y) * u};
    const SDL_FPoint top{p[1].x + (p[2].x - p[1].x) * u, p[1].y + (p[2].y - p[1].y) * u};
    return {bottom.x + (top.x - bottom.x) * v, bottom.y + (top.y - bottom.y) * v};
}

// An invalid frame equals nothing, not even itself, which is how Invalidate forces a redraw.
// Textures compare by pointer, not by their pixels.
bool Painter::Frame::operator==(const Frame& other) const {
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return valid && other.valid && same(commands, other.commands) && same(vertices, other.vertices) && same(indices, other.indices);
}

// clear() keeps the capacity for reuse. Dropping the clips keeps an unmatched PushClip from
// reaching into the next frame.
void Painter::Begin() {
    recording_.commands.clear();
    recording_.vertices.clear();
    recording_.indices.clear();
    recording_.valid = true;
    clips_.clear();
}

// Meaningful between the last drawing call and Submit; after Submit the two frames are equal.
bool Painter::Unchanged() const { return recording_ == submitted_; }

void Painter::Submit() {
    // The previous replay may have ended with a clip set, which would cut the first commands of
    // this one.
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const Command& command : recording_.commands) Run(command);
    // Copied, not swapped: both keep their buffers, so a steady frame allocates nothing.
    submitted_.commands.assign(recording_.commands.begin(), recording_.commands.end());
    submitted_.vertices.assign(recording_.vertices.begin(), recording_.vertices.end());
    submitted_.indices.assign(recording_.indices.begin(), recording_.indices.end());
    submitted_.valid = true;
}

void Painter::Run(const Command& c) {
    switch (c.kind) {
    case Command::Clear:
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderClear(renderer_);
        break;
    case Command::Geometry:
        // Commands hold offsets because the arrays may move while they grow; pointers are formed
        // only here. Indices count from the command's own first vertex.
        SDL_RenderGeometry(renderer_, nullptr, recording_.vertices.data() + c.firstVertex, c.vertexCount, recording_.indices.data() + c.firstIndex,
                           c.indexCount);
        break;
    case Command::Rect:
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer_, &c.rect);
        break;
    case Command::Texture:
        // The tint is state of the texture, so it is set before each copy: the same texture may be
        // drawn with different tints.
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_RenderCopyF(renderer_, c.texture, nullptr, &c.rect);
        break;
    case Command::Clip: {
        const SDL_Rect r{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), static_cast<int>(c.rect.w), static_cast<int>(c.rect.h)};
        SDL_RenderSetClipRect(renderer_, &r);
        break;
    }
    case Command::NoClip: SDL_RenderSetClipRect(renderer_, nullptr); break;
    }
}

void Painter::Clear(Color color) {
    Command c;
    c.kind = Command::Clear;
    c.color = ToSdl(color);
    recording_.commands.push_back(c);
}

// Copies both arrays into the frame, so callers can reuse their scratch buffers at once.
void Painter::Geometry(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    Command c;
    c.kind = Command::Geometry;
    c.firstVertex = static_cast<int32_t>(recording_.vertices.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int32_t>(recording_.indices.size());
    c.indexCount = indexCount;
    recording_.vertices.insert(recording_.vertices.end(), vertices, vertices + vertexCount);
    recording_.indices.insert(recording_.indices.end(), indices, indices + indexCount);
    recording_.commands.push_back(c);
}

void Painter::FillQuad(const Quad& quad, Color color) {
    if (color.a <= 0) return;
    const SDL_Color c = ToSdl(color);
    vertices_.clear();
    for (const SDL_FPoint& p : quad.p) vertices_.push_back(Vertex(p, c));
    // Two triangles sharing the diagonal p0 to p2. If the last two corners coincide, the second
    // has no area and the quad is a triangle.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    Geometry(vertices_.data(), 4, order, 6);
}

void Painter::FillRect(const SDL_FRect& rect, Color color) {
    if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    Command c;
    c.kind = Command::Rect;
    c.color = ToSdl(color);
    c.rect = rect;
    recording_.commands.push_back(c);
}

void Painter::Outline(const SDL_FRect& r, Color color, float t) {
    if (r.w <= 0 || r.h <= 0) return;
    // Limited to half the box, so opposite bars meet but do not cross.
    t = std::min({t, r.w * 0.5f, r.h * 0.5f});
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.y + r.h - t, r.w, t}, color);
    // The side bars leave out the corners, which a translucent colour would otherwise blend twice:
    // a box 40 high with t = 4 gets sides 32 high.
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void Painter::FillDisc(SDL_FPoint center, float radius, Color color) {
    if (color.a <= 0 || radius <= 0) return;
    const SDL_Color c = ToSdl(color);
    constexpr int Steps = 24;
    vertices_.clear();
    indices_.clear();
    vertices_.push_back(Vertex(center, c));
    // Runs to Steps inclusive: the 25th rim point repeats the first and closes the circle. Rim
    // point i sits at index i + 1, after the centre, so each triangle joins it to the one before.
    for (int i = 0; i <= Steps; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / Steps;
        vertices_.push_back(Vertex({center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, c));
        if (i > 0) indices_.insert(indices_.end(), {0, i, i + 1});
    }
    Geometry(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
}

void Painter::FillSector(const Quad& quad, SDL_FPoint origin, float start, float sweep, bool clockwise, Color color) {
    if (color.a <= 0 || sweep <= 0) return;
    const SDL_Color c = ToSdl(color);
    // The sweep is in radians here; a sweep of 1 gives 7.64, rounded up to 8 steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * 48 / 6.2831853f)));
    vertices_.clear();
    indices_.clear();
    vertices_.push_back(Vertex(quad.At(origin.x, origin.y), c));
    for (int i = 0; i <= steps; ++i) {
        const float a = start + (clockwise ? -1.0f : 1.0f) * sweep * static_cast<float>(i) / static_cast<float>(steps);
        // Angles are taken in the unit square and mapped by At afterwards, so the sector stretches
        // and turns with the quad.
        const SDL_FPoint e = Exit(origin, std::cos(a), std::sin(a));
        vertices_.push_back(Vertex(quad.At(e.x, e.y), c));
        if (i > 0) indices_.insert(indices_.end(), {0, i, i + 1});
    }
    Geometry(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
}

// Only the pointer is recorded, so the texture must live until Submit has drawn it.
void Painter::Texture(SDL_Texture* texture, const SDL_FRect& dest, Color tint) {
    if (texture == nullptr || tint.a <= 0) return;
    Command c;
    c.kind = Command::Texture;
    c.texture = texture;
    c.color = ToSdl(tint);
    c.rect = dest;
    recording_.commands.push_back(c);
}

void Painter::PushClip(const SDL_FRect& rect) {
    SDL_Rect r{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)), static_cast<int>(std::ceil(rect.w)),
               static_cast<int>(std::ceil(rect.h))};
    if (!clips_.empty()) {
        SDL_Rect both;
        // No overlap is stored as a zero-sized clip, which ClipEmpty reports and deeper pushes
        // inherit.
        if (SDL_IntersectRect(&clips_.back(), &r, &both) == SDL_FALSE) both = SDL_Rect{0, 0, 0, 0};
        r = both;
    }
    clips_.push_back(r);
    ApplyClip();
}

// Each stack entry is already the full intersection, so the one below needs no recomputing. With
// nothing left, NoClip is recorded.
void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

bool Painter::ClipEmpty() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

void Painter::ApplyClip() {
    Command c;
    c.kind = clips_.empty() ? Command::NoClip : Command::Clip;
    if (!clips_.empty()) {
        SDL_Rect r = clips_.back();
        // An empty clip would mean "no clip" to SDL: a one-pixel one outside the screen instead.
        if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-10, -10, 1, 1};
        c.rect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
    }
    recording_.commands.push_back(c);
}

} // namespace Platform
