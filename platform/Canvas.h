#pragma once
// Canvases: the roots of on-screen UI.
//
// A root canvas (one with no canvas above it) in a screen-space mode drives its own node: the
// rectangle takes the screen's size, and the node is placed so that the canvas covers the screen.
// Overlay: the canvas's world units are screen pixels (centre at (w/2, h/2, 0)). Camera: the
// canvas stands planeDistance in front of worldCamera, turned like it and scaled to fill its view
// (an overlay without a camera). World space: the node keeps its own transform.
//
// Sorting: graphics of a canvas with a higher sortingOrder draw (and are hit) above those of a
// lower one; a nested canvas uses its own order only with overrideSorting.
#include "platform/Component.h"
#include "platform/LayoutValue.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
    PLATFORM_COMPONENT(Canvas, Behaviour)
public:
    LayoutValue<RenderMode> renderMode{this, RenderMode::ScreenSpaceOverlay}; // a root in screen space takes the screen's size
    int sortingOrder = 0;
    bool overrideSorting = false;
    Handle<Camera> worldCamera; // the event camera (camera mode and world space)
    float planeDistance = 100;

    void OnAttached() override;
    ~Canvas() override;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The canvas whose order decides this one's place (itself when root or overriding).
    const Canvas* SortingCanvas() const;
    int EffectiveSortingOrder() const { return SortingCanvas()->sortingOrder; }
    // The camera to convert screen points with: null for an overlay; the active camera for a
    // world-space canvas without one of its own.
    Camera* EventCamera() const;

    // For the node's transform while this canvas drives it.
    bool DrivesTransform() const;
    Vec2 DrivenSize() const;
    Vec3 DrivenLocalPosition() const;
    Quat DrivenLocalRotation() const;
    Vec3 DrivenLocalScale() const;
};

// The camera that converts screen points for a node of a canvas (null for overlays and nodes
// outside any canvas).
Camera* EventCameraOf(const class Node& node);

} // namespace Platform
