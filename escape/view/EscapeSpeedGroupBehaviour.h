#pragma once
// The chase map's scenery: its animations run at the car's share of its top speed and its road
// surfaces scroll with it, eased up and taken down at once; plus the three speed-line effects.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/MeshRenderer.h"
#include "platform/Node.h"
#include "platform/Object.h"

#include <optional>
#include <vector>

namespace Quarvel {

class EscapeSpeedGroupBehaviour final : public Platform::Behaviour {
    PLATFORM_COMPONENT(EscapeSpeedGroupBehaviour, Platform::Behaviour)

public:
    std::vector<Platform::Handle<Platform::Animator>> animatorList;
    std::vector<Platform::Handle<Platform::MeshRenderer>> MeshRendererList;
    Platform::Handle<Platform::Node> straightSpeedLine;
    Platform::Handle<Platform::Node> leftCurveSpeedLine;
    Platform::Handle<Platform::Node> rightCurveSpeedLine;

    float Speed = 0;
    float mSpeed = 0;
    float targetMSpeed = 0;
    bool canMove = false;

    // Everything still: the lines off and a scroll of 0 written.
    void Stop();
    void SetSpeed(float v);
    void SetMSpeed(float v);
    void SetStraightSpeedLineActive(bool flag) { Show(straightSpeedLine, flag); }
    void SetLeftCurveSpeedLinActive(bool flag) { Show(leftCurveSpeedLine, flag); }
    void SetRightCurveSpeedLinActive(bool flag) { Show(rightCurveSpeedLine, flag); }
    void SetAllSpeedLineActive(bool flag);

    void OnEnable() override;
    void Update() override;

    static constexpr float MinMovingScroll = 0.25f;

private:
    static void Show(const Platform::Handle<Platform::Node>& node, bool flag);
    void WriteScroll(float value);

    // One block for every renderer and frame, so that scrolling allocates nothing.
    std::optional<Platform::MaterialPropertyBlock> block_;
};

} // namespace Quarvel
