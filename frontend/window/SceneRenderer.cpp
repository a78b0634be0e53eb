#include "frontend/window/SceneRenderer.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Host.h"
#include "platform/InverseMask.h"
#include "platform/LineRenderer.h"
#include "platform/MeshRenderer.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/PointerRouter.h"
#include "platform/RectClip.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "platform/SkeletalView.h"
#include "platform/SortingGroup.h"
#include "platform/TrailRenderer.h"
#include "frontend/window/TextCache.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Platform {

namespace {

// Both are counted in drawn frames, not in time.
constexpr int64_t SweepEvery = 120;
constexpr int64_t KeepUnused = 600;

// A shape's size in world units where a camera gives the scale; at least the pixel minimum.
struct ShapeSize {
    // World units are multiplied by the camera's pixels per unit, the pixel minimum by the
    // interface scale; the larger one wins.
    float units;
    float minPixels;
};

// Finds a component that counts: a Behaviour that is disabled or on an inactive node gives null,
// while other component types only have to exist.
template <class T>
T* Live(const Node& node) {
    T* c = node.GetComponent<T>();
    if (c == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>) return c->IsActiveAndEnabled() ? c : nullptr;
    return c;
}

float Distance(SDL_FPoint a, SDL_FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether a node outside any canvas has something of its own to draw.
bool DrawsInWorld(const Node& node) {
    // Tests presence only; whether a component is enabled or playing is decided when it is drawn.
    return node.Rect() != nullptr || node.GetComponent<SkeletonRenderer>() != nullptr || node.GetComponent<ParticleSystem>() != nullptr ||
           node.GetComponent<MeshRenderer>() != nullptr || node.GetComponent<LineRenderer>() != nullptr ||
           node.GetComponent<TrailRenderer>() != nullptr;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextCache& text, Vec2 screen)
    : painter_(renderer), text_(text), graphics_(painter_, text), screen_(screen) {}

const Camera* SceneRenderer::FindWorldCamera(const Host&) const { return Camera::Active(); }

// Without a camera, world x and y are taken as screen coordinates. On failure `out` is left
// untouched.
bool SceneRenderer::Project(Vec3 world, const Camera* camera, SDL_FPoint& out) const {
    Vec2 s = world.xy();
    if (camera != nullptr) {
        const Vec3 p = camera->WorldToScreenPoint(world);
        // Refuses points behind or very close to a perspective camera. The limit is half the near
        // distance, so points that DrawBoxTop cuts exactly at the near plane still pass despite
        // rounding.
        if (!camera->orthographic && p.z <= camera->nearClipPlane * 0.5f) return false;
        s = p.xy();
    }
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    out = ToTarget(s);
    return true;
}

// All four corners must project; on false the quad may be partly filled and must not be used.
bool SceneRenderer::ProjectRect(const Node& node, const Camera* camera, Quad& quad) const {
    const RectTransform* rect = node.Rect();
    if (rect == nullptr) return false;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i)
        if (!Project(corners[i], camera, quad.p[i])) return false;
    return true;
}

// Zero, negative, infinite and NaN scales become 1, as later sizes are multiplied by this value.
void SceneRenderer::SetScale(float scale) {
    scale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
    graphics_.SetScale(scale_);
}

void SceneRenderer::Draw(Host& host) {
    ++frame_;
    painter_.Begin();
    text_.SetFrame(frame_);
    graphics_.SetFrame(frame_);
    // These entries hold plain node pointers, so they describe this frame alone.
    drawn_.clear();
    canvases_.clear();
    const PointerEventData* finger = host.Pointers().Pointer(0);
    pressed_ = finger != nullptr ? finger->pointerPress.Get() : nullptr;
    // Must be set before CollectWorld, which measures each node's depth with it.
    worldCamera_ = FindWorldCamera(host);
    painter_.Clear(Background);
    world_.clear();
    for (size_t i = 0; i < host.RootCount(); ++i) CollectWorld(*host.RootAt(i));
    // By sorting group, then far to near; insertion keeps the tree order among equals.
    auto before = [](const WorldItem& a, const WorldItem& b) { return a.order != b.order ? a.order < b.order : a.depth > b.depth; };
    // Depths 5, 9, 7 in one group come out as 9, 7, 5, so nearer items are painted over farther
    // ones.
    for (size_t i = 1; i < world_.size(); ++i)
        for (size_t j = i; j > 0 && before(world_[j], world_[j - 1]); --j) std::swap(world_[j - 1], world_[j]);
    for (const WorldItem& item : world_) DrawWorldItem(item);
    // Screen canvases by sorting order; insertion keeps the tree order among equals (and needs
    // no buffer, unlike a stable sort).
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->GetComponent<Canvas>()->sortingOrder > canvases_[j]->GetComponent<Canvas>()->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    // Drawn after the whole world, so screen canvases cover it whatever their sorting order.
    for (Node* canvas : canvases_) VisitUi(*canvas, Walk{canvas->GetComponent<Canvas>()->EventCamera(), {}});
    // Comes last, when this frame has already asked for the texts and pictures it uses.
    if (frame_ % SweepEvery == 0) {
        text_.Sweep(frame_, KeepUnused);
        graphics_.Sweep(KeepUnused);
    }
}

// Splits the tree into world items and screen canvases. The descent stops at a canvas, because
// VisitUi walks its children later; descending here as well would draw them twice.
void SceneRenderer::CollectWorld(Node& node) {
    if (!node.ActiveSelf()) return;
    // Without a camera all depths are 0, so nodes of one group keep the tree order.
    const float depth = worldCamera_ != nullptr ? worldCamera_->WorldToScreenPoint(node.Position()).z : 0;
    if (const Canvas* canvas = node.GetComponent<Canvas>()) {
        // A disabled canvas hides its whole subtree, not just itself.
        if (!canvas->Enabled()) return;
        if (canvas->renderMode != RenderMode::WorldSpace) {
            canvases_.push_back(&node);
            return;
        }
        world_.push_back({&node, true, SortingGroup::OrderOf(node), depth});
        return;
    }
    if (DrawsInWorld(node)) world_.push_back({&node, false, SortingGroup::OrderOf(node), depth});
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectWorld(*node.Child(i));
}

void SceneRenderer::DrawWorldItem(const WorldItem& item) {
    Node& node = *item.node;
    if (item.canvas) {
        // Through its event camera (its own, else the active one).
        const Camera* camera = node.GetComponent<Canvas>()->EventCamera();
        VisitUi(node, Walk{camera != nullptr ? camera : worldCamera_, {}});
        return;
    }
    // Labels and images outside any canvas are the world's own texts and pictures.
    if (node.Rect() != nullptr) DrawNodeGraphics(node, Walk{worldCamera_, {}});
    // The shape goes over the node's graphics and the polyline over both.
    DrawWorldShape(node, worldCamera_, node.Rect() != nullptr);
    DrawPolyline(node, worldCamera_);
}

// Projects the point and another one unit along the camera's right, and measures between them:
// (400, 300) and (450, 300) give 50. If either fails, the interface scale stands in.
float SceneRenderer::PixelsPerUnit(Vec3 at, const Camera* camera) const {
    if (camera == nullptr) return scale_;
    SDL_FPoint a, b;
    if (!Project(at, camera, a) || !Project(at + camera->GetNode().Right(), camera, b)) return scale_;
    return Distance(a, b);
}

void SceneRenderer::DrawBoxTop(Node& node, Vec3 size, const Camera* camera) {
    const Vec3 h = size * 0.5f;
    // The four corners of the upper face, in order around it, in the node's own space.
    const Vec3 local[4] = {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}};
    // The face cut at the near plane: a road that runs past the camera shows up to it.
    const float nearZ = camera != nullptr && !camera->orthographic ? camera->nearClipPlane : -1e30f;
    Vec3 world[4];
    float z[4];
    for (int i = 0; i < 4; ++i) {
        world[i] = node.TransformPoint(local[i]);
        z[i] = camera != nullptr ? camera->WorldToScreenPoint(world[i]).z : 0;
    }
    // Each of the four edges adds at most two points, so eight always suffice.
    SDL_FPoint poly[8];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const bool inA = z[i] >= nearZ, inB = z[j] >= nearZ;
        // Walks the edges: a start in front of the near plane is kept, and an edge that crosses
        // the plane adds the crossing point.
        if (inA && !Project(world[i], camera, poly[n++])) return;
        // With nearZ 0.3 and depths 2.3 and -1.7 the fraction is -2 / -4 = 0.5. The ends lie on
        // different sides, so the divisor is not zero.
        if (inA != inB && !Project(world[i] + (world[j] - world[i]) * ((nearZ - z[i]) / (z[j] - z[i])), camera, poly[n++])) return;
    }
    if (n < 3) return;
    float xMin = poly[0].x, xMax = poly[0].x, yMin = poly[0].y, yMax = poly[0].y;
    for (int k = 0; k < n; ++k) {
        xMin = std::min(xMin, poly[k].x), xMax = std::max(xMax, poly[k].x);
        yMin = std::min(yMin, poly[k].y), yMax = std::max(yMax, poly[k].y);
    }
    // A fan from the first point; repeating the last corner makes FillQuad draw a single triangle.
    // Five points give three.
    for (int k = 1; k + 1 < n; ++k) painter_.FillQuad(Quad{{poly[0], poly[k], poly[k + 1], poly[k + 1]}}, {0.36f, 0.42f, 0.4f, 1});
    drawn_.push_back({&node, {xMin, yMin, xMax - xMin, yMax - yMin}});
}

void SceneRenderer::DrawPolyline(Node& node, const Camera* camera) {
    const LineRenderer* line = Live<LineRenderer>(node);
    const TrailRenderer* trail = Live<TrailRenderer>(node);
    // A line takes precedence when the node has both. Neither kind is noted in the drawn list, so
    // DrawnAt does not find a node by its line.
    if (line == nullptr && trail == nullptr) return;
    const int count = line != nullptr ? line->PositionCount() : trail->PositionCount();
    const float startWidth = line != nullptr ? line->startWidth : trail->startWidth;
    const float endWidth = line != nullptr ? line->endWidth : trail->endWidth;
    const Color color = line != nullptr ? line->color : trail->color;
    // A trail's newest point is its start.
    auto point = [&](int i) { return line != nullptr ? line->WorldPoint(i) : trail->Points()[static_cast<size_t>(count - 1 - i)].position; };
    for (int i = 0; i + 1 < count; ++i) {
        const Vec3 a = point(i), b = point(i + 1);
        SDL_FPoint pa, pb;
        // Only this segment is left out; the rest of the line still shows.
        if (!Project(a, camera, pa) || !Project(b, camera, pb)) continue;
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        // The width is constant along a segment and taken at its start: five points going from
        // width 1 to 0 give 1, 0.75, 0.5 and 0.25. It stays at least two scaled pixels.
        const float width = std::max(2 * scale_, (startWidth + (endWidth - startWidth) * t) * PixelsPerUnit(a, camera));
        const float len = Distance(pa, pb);
        if (len <= 0) continue;
        const SDL_FPoint n{-(pb.y - pa.y) / len * width * 0.5f, (pb.x - pa.x) / len * width * 0.5f};
        Quad quad{{{pa.x - n.x, pa.y - n.y}, {pa.x + n.x, pa.y + n.y}, {pb.x + n.x, pb.y + n.y}, {pb.x - n.x, pb.y - n.y}}};
        painter_.FillQuad(quad, color);
    }
}

// Draws a node, then its children over it. The walk is passed by value, so what is changed here
// reaches the subtree but not the siblings.
void SceneRenderer::VisitUi(Node& node, Walk walk) {
    if (!node.ActiveSelf()) return;
    if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas != nullptr && !canvas->Enabled()) return;
    // Never reset further down, so everything below a control that cannot be used is dimmed too.
    if (const Selectable* control = node.GetComponent<Selectable>(); control != nullptr && !control->IsInteractable()) walk.paint.dimmed = true;
    // Belongs to this node alone and is cleared before the children are visited.
    walk.paint.pressed = pressed_ == &node;
    DrawNodeGraphics(node, walk);
    DrawWorldShape(node, walk.camera, true);
    walk.paint.pressed = false;
    bool clipped = false;
    const ScrollRect* scroll = Live<ScrollRect>(node);
    if (scroll != nullptr || Live<RectClip>(node) != nullptr) {
        // A scroll area clips to its viewport, or to itself when none is set. The node's own
        // graphics are already drawn and are not cut by it.
        const Node* view = scroll != nullptr && scroll->viewport.Get() != nullptr ? scroll->viewport.Get() : &node;
        Quad quad;
        // If the view cannot be projected the children are drawn without this clip; the flag keeps
        // PushClip and PopClip paired.
        if (ProjectRect(*view, walk.camera, quad)) {
            painter_.PushClip(quad.Bounds());
            clipped = true;
        }
    }
    // Nothing below an empty clip could show, so the subtree is skipped and gets no boxes either.
    if (!painter_.ClipEmpty())
        for (size_t i = 0; i < node.ChildCount(); ++i) VisitUi(*node.Child(i), walk);
    if (clipped) painter_.PopClip();
}

void SceneRenderer::DrawNodeGraphics(Node& node, const Walk& walk) {
    Quad quad;
    const bool placed = ProjectRect(node, walk.camera, quad);
    bool drew = false;
    // Components are drawn in their order on the node, later ones on top. A node that could not be
    // projected draws nothing.
    for (size_t i = 0; placed && i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (auto* image = ComponentCast<Image>(c); image != nullptr && image->IsActiveAndEnabled()) {
            const InverseMask* mask = Live<InverseMask>(node);
            // Refills the shared list right before its use, since the next masked image overwrites
            // it.
            if (mask != nullptr) CollectHoles(node, walk.camera);
            graphics_.DrawImage(*image, quad, walk.paint, mask != nullptr ? &holes_ : nullptr);
            drew = true;
        } else if (auto* label = ComponentCast<TextLabel>(c); label != nullptr && label->IsActiveAndEnabled()) {
            const float height = node.Rect()->GetRect().height;
            // Screen length of the left edge per unit of the rectangle's height: 50 pixels for a
            // height of 100 give 0.5. A zero height falls back to 1.
            const float scale = height > 0 ? Distance(quad.p[0], quad.p[1]) / height : 1;
            graphics_.DrawLabel(*label, quad, scale, walk.paint);
            drew = true;
        } else if (auto* toggle = ComponentCast<Toggle>(c); toggle != nullptr && toggle->IsActiveAndEnabled()) {
            // Does not count as drawn: a node with only a toggle gets no box.
            graphics_.DrawToggleState(*toggle, quad, walk.paint);
        }
    }
    // One box for the node, however many graphics it has.
    if (drew) drawn_.push_back({&node, quad.Bounds()});
}

void SceneRenderer::CollectHoles(const Node& node, const Camera* camera) {
    holes_.clear();
    // Depth-first over the active subtree, without a list of components.
    struct Finder {
        const SceneRenderer& self;
        const Camera* camera;
        void Visit(const Node& n) {
            if (!n.ActiveSelf()) return;
            Quad quad;
            // The masked node itself is tested too. Holes are upright boxes, so a turned one
            // counts with its bounds.
            if (const MaskHole* hole = Live<MaskHole>(n); hole != nullptr && self.ProjectRect(n, camera, quad))
                const_cast<SceneRenderer&>(self).holes_.push_back(quad.Bounds());
            for (size_t i = 0; i < n.ChildCount(); ++i) Visit(*n.Child(i));
        }
    };
    Finder{*this, camera}.Visit(node);
}

// Draws a simple figure for a skeleton, mesh or particle system, and returns at the first case
// that applies.
void SceneRenderer::DrawWorldShape(Node& node, const Camera* camera, bool onRect) {
    SkeletonRenderer* skeleton = node.GetComponent<SkeletonRenderer>();
    const ParticleSystem* particles = Live<ParticleSystem>(node);
    const MeshRenderer* mesh = node.GetComponent<MeshRenderer>();
    if (mesh != nullptr && !mesh->IsActiveAndEnabled()) return; // a hidden renderer shows nothing
    // Without data the skeleton counts as absent, and the node may still show its mesh or
    // particles.
    if (skeleton != nullptr && !skeleton->skeletonData) skeleton = nullptr;
    if (skeleton == nullptr && mesh != nullptr && !(mesh->size == Vec3{})) {
        DrawBoxTop(node, mesh->size, camera);
        return;
    }
    // Past this line, a node with neither skeleton nor mesh has playing particles; the burst below
    // relies on that when it uses the pointer.
    if (skeleton == nullptr && (particles == nullptr || !particles->IsPlaying()) && mesh == nullptr) return;
    if (onRect && skeleton != nullptr && node.Rect() != nullptr) {
        // An on-screen skeleton fills its rectangle.
        Quad quad;
        if (!ProjectRect(node, camera, quad)) return;
        const SDL_FRect box = quad.Bounds();
        painter_.FillRect(box, {0.75f, 0.32f, 0.28f, 0.9f});
        graphics_.DrawCaption(node.Name(), box, TextCache::ClampPixels(std::min(36.0f * scale_, box.h * 0.25f)), Color::White());
        drawn_.push_back({&node, box});
        return;
    }
    SDL_FPoint center, right;
    if (!Project(node.Position(), camera, center)) return;
    // Pixels per world unit along the node's right: the camera's scale at the node.
    const float unit = Project(node.Position() + node.Right(), camera, right) ? std::max(scale_, Distance(center, right)) : scale_;
    // At scale 1 and 50 pixels per unit, {2.6, 220} gives 220, as 130 is too small; at 100 pixels
    // per unit it gives 260.
    auto size = [&](ShapeSize s) { return std::max(s.minPixels * scale_, s.units * unit); };
    const std::string& name = node.Parent() != nullptr && skeleton != nullptr ? node.Parent()->Name() : node.Name();
    SDL_FRect box;
    if (skeleton != nullptr || mesh != nullptr) {
        const float w = size({2.6f, 220}), h = size({1.1f, 95});
        // The node's position is the middle of the bottom edge, since y grows downwards.
        box = {center.x - w * 0.5f, center.y - h, w, h};
        const Color body = skeleton != nullptr ? Color{0.83f, 0.3f, 0.26f, 1} : Color{0.45f, 0.5f, 0.58f, 1};
        painter_.FillRect({box.x, box.y + h * 0.3f, w, h * 0.5f}, body);
        painter_.FillRect({box.x + w * 0.22f, box.y, w * 0.5f, h * 0.35f}, {body.r * 0.8f, body.g * 0.8f, body.b * 0.8f, 1});
        if (skeleton != nullptr)
            for (float u : {0.22f, 0.78f}) painter_.FillDisc({box.x + w * u, box.y + h * 0.82f}, h * 0.18f, {0.1f, 0.1f, 0.12f, 1});
        graphics_.DrawCaption(name, {box.x, box.y + h * 0.3f, w, h * 0.5f}, TextCache::ClampPixels(std::min(34.0f * scale_, h * 0.3f)), Color::White());
    } else {
        // A burst: discs turning and fading over one play.
        const float r = size({0.6f, 36});
        const float t = particles->Time();
        // A looping system has no end to fade towards. Otherwise half a second into a duration of
        // 2 gives 0.75, and the 0.05 floor prevents a division by zero.
        const float fade = particles->loop ? 0.8f : std::clamp(1 - t / std::max(0.05f, particles->duration), 0.15f, 1.0f);
        for (int i = 0; i < 6; ++i) {
            // Six discs about 60 degrees apart, all turned by 2 radians per unit of play time.
            const float a = static_cast<float>(i) * 1.047f + t * 2;
            painter_.FillDisc({center.x + std::cos(a) * r, center.y + std::sin(a) * r}, r * 0.28f, {1, 0.82f, 0.3f, fade});
        }
        // Discs reach r + 0.28 r from the centre, so 1.3 r encloses them.
        box = {center.x - r * 1.3f, center.y - r * 1.3f, r * 2.6f, r * 2.6f};
        graphics_.DrawCaption(name, {box.x, box.y + box.h, box.w, 30 * scale_}, TextCache::ClampPixels(22 * scale_), {1, 0.9f, 0.6f, fade});
    }
    drawn_.push_back({&node, box});
}

// Searches backwards, so the last drawn and therefore topmost box wins. The point is converted as
// in Project because the boxes are in target pixels. Edges count as inside, and null means no box
// was hit.
Node* SceneRenderer::DrawnAt(Vec2 screen) const {
    const SDL_FPoint p = ToTarget(screen);
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
        if (p.x >= it->box.x && p.x <= it->box.x + it->box.w && p.y >= it->box.y && p.y <= it->box.y + it->box.h) return it->node;
    return nullptr;
}

} // namespace Platform
