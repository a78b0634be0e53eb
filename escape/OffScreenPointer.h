#pragma once
// The off-screen pointer of a chase car: keeps the car's tip on the screen edge toward the car,
// higher (or lower in down mode) and smaller the further the car is from the player. Idle until
// the chase window gives it a tip.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <string>
#include <vector>

namespace Platform {
class Camera;
}

namespace Quarvel {

class BaseCar;

class OffScreenPointer final : public Platform::Behaviour {
    PLATFORM_COMPONENT(OffScreenPointer, Platform::Behaviour)

public:
    Platform::Handle<Platform::Camera> mainCamera;
    Platform::Handle<Platform::Node> mainCanvasObj;
    std::string canvas_tag_name = "Canvas";
    Platform::Handle<Platform::Node> mainCameraObj;
    std::string camera_tag_name = "MainCamera";
    Platform::Handle<Platform::Node> distCalTarget;
    std::string distCalTargetTag = "Player";
    bool show = false;
    float distance = 0;
    Platform::Handle<Platform::Node> escapeTip; // the window's tip; none: idle
    float topPercent = 0.25f;
    float bottomPercent = 0.5f;
    bool distanceDownMode = false;
    float topPercent_DownMode = 0.35f;
    float bottomPercent_DownMode = 0.1f;
    Platform::Handle<BaseCar> baseCar;

    void OnEnable() override;
    void OnDisable() override { show = false; }
    void LateUpdate() override;

    int showDistance() const;
    // The show distance in whole units, as the tip compares it.
    static int ShowDistance(float tipsShowDistance) { return Platform::CheckedTrunc(tipsShowDistance); }
    bool isRight() const;
    float edgeOffset() const;
    void SetESEscapeTip(Platform::Node* tip) { escapeTip = tip; }

    // Where the ray from p along d leaves the frame, clamped into it.
    static Platform::Vec2 RayToFrameEdge(Platform::Vec2 p, Platform::Vec2 d, Platform::Rect frame);
    // The tip's scale at a distance; 0 past the show distance (hidden).
    static float TipScale(float distance, int showDistance, const std::vector<float>& scaleRange);
    // The tip's height between the frame's low and high lines.
    static float TipY(float distance, int showDistance, float low, float high, bool downMode);
};

} // namespace Quarvel
