/*
 * Places screen-space canvases over the screen, and finds which canvas sets the sorting order and
 * which camera converts screen points. OnAttached hands the canvas to its node through
 * canvasDrive_, and the Driven methods supply size, position, rotation and scale for the node
 * while DrivesTransform holds. The event camera comes from the outermost canvas, while the search
 * for a sorting order stops at the nearest override.
 */
#include "platform/Canvas.h"

#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <cmath>

namespace Platform {

void Canvas::OnAttached() {
    GetNode().canvasDrive_ = this;
    GetNode().GetOrAddComponent<RectTransform>();
}

Canvas::~Canvas() {
    // Cleared only if it still names this canvas, since a canvas attached later to the same node
    // takes the pointer over.
    if (NodePtr() != nullptr && NodePtr()->canvasDrive_ == this) NodePtr()->canvasDrive_ = nullptr;
}

bool Canvas::IsRootCanvas() const {
    const Node* parent = GetNode().Parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

namespace {
// The outermost canvas at or above this one.
const Canvas* OutermostCanvas(const Canvas& canvas) {
    const Canvas* root = &canvas;
    for (const Node* n = canvas.GetNode().Parent(); n != nullptr; n = n->Parent())
        if (const Canvas* c = n->GetComponent<Canvas>()) root = c;
    return root;
}
} // namespace

Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(OutermostCanvas(*this)); }

const Canvas* Canvas::SortingCanvas() const {
    // The walk ends at the root at the latest. A canvas that is not the root has another above it,
    // so neither the parent nor the lookup gives null here.
    const Canvas* c = this;
    while (!c->overrideSorting && !c->IsRootCanvas()) c = c->GetNode().Parent()->GetComponentInParent<Canvas>();
    return c;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = OutermostCanvas(*this);
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // A world-space canvas without a camera of its own is seen, and touched, through the active one.
    if (root->renderMode == RenderMode::WorldSpace && root->worldCamera.Get() == nullptr) return Camera::Active();
    return root->worldCamera.Get();
}

bool Canvas::DrivesTransform() const { return renderMode != RenderMode::WorldSpace && IsRootCanvas(); }

Vec2 Canvas::DrivenSize() const { return Screen::Size(); }

Vec3 Canvas::DrivenLocalPosition() const {
    const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (cam == nullptr) return {Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0};
    return cam->GetNode().Position() + cam->GetNode().Forward() * planeDistance;
}

Quat Canvas::DrivenLocalRotation() const {
    const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    return cam ? cam->GetNode().Rotation() : Quat::Identity();
}

Vec3 Canvas::DrivenLocalScale() const {
    const Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (cam == nullptr) return Vec3::One();
    // World units per pixel: an orthographic size of 5 on a screen 1000 pixels high gives 2 * 5 /
    // 1000 = 0.01, so 1000 pixels span the view's 10 units. In perspective the visible height
    // grows with planeDistance, and the scale with it.
    float s = cam->orthographic ? 2.0f * cam->orthographicSize / Screen::Height()
                                : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * kDegToRad) / Screen::Height();
    return {s, s, s};
}

Camera* EventCameraOf(const Node& node) {
    const Canvas* canvas = node.GetComponentInParent<Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

} // namespace Platform
