/*
 * Keeps two separate speeds, one for the animators and one for the road scroll. The setters only
 * store clamped values, and Update applies them on frames that are not paused. Stop resets both
 * and writes the scroll at once, while the animators take their 0 at the next Update. OnEnable
 * runs Stop, so each enable starts from rest.
 */
#include "escape/view/EscapeSpeedGroupBehaviour.h"

#include "core/TimeScaleComponent.h"
#include "platform/Host.h"

#include <algorithm>

namespace Quarvel {

namespace {

int MoveSpeedId() {
    static const int id = Platform::ShaderProperty::PropertyToID("_MoveSpeed");
    return id;
}

bool Paused() { return TimeScaleComponent::Instance != nullptr && TimeScaleComponent::Instance->isTimePause; }

} // namespace

void EscapeSpeedGroupBehaviour::Show(const Platform::Handle<Platform::Node>& node, bool flag) {
    if (node && node->ActiveSelf() != flag) node->SetActive(flag);
}

void EscapeSpeedGroupBehaviour::SetAllSpeedLineActive(bool flag) {
    SetStraightSpeedLineActive(flag);
    SetLeftCurveSpeedLinActive(flag);
    SetRightCurveSpeedLinActive(flag);
}

void EscapeSpeedGroupBehaviour::SetSpeed(float v) { Speed = std::clamp(v, 0.f, 1.f); }

// Zero or less clears canMove, so Update stops writing and the renderers keep the last scroll
// value until Stop or a positive speed.
void EscapeSpeedGroupBehaviour::SetMSpeed(float v) {
    canMove = v > 0;
    targetMSpeed = std::clamp(v, 0.f, 1.f);
}

void EscapeSpeedGroupBehaviour::OnEnable() {
    if (!block_) block_.emplace();
    Stop();
}

void EscapeSpeedGroupBehaviour::Stop() {
    SetAllSpeedLineActive(false);
    canMove = false;
    targetMSpeed = Speed = mSpeed = 0;
    WriteScroll(0);
}

void EscapeSpeedGroupBehaviour::WriteScroll(float value) {
    if (!block_) block_.emplace();
    for (const Platform::Handle<Platform::MeshRenderer>& renderer : MeshRendererList) {
        if (!renderer) continue;
        // Read first so that writing the block back keeps the renderer's other overrides.
        renderer->GetPropertyBlock(*block_);
        block_->SetFloat(MoveSpeedId(), value);
        renderer->SetPropertyBlock(*block_);
    }
}

void EscapeSpeedGroupBehaviour::Update() {
    if (Paused()) return;
    for (const Platform::Handle<Platform::Animator>& animator : animatorList)
        if (animator) animator->speed = Speed;
    if (!canMove) return;
    float m = targetMSpeed;
    // Up by a small share of the fixed step per frame; a lower target is taken at once.
    if (targetMSpeed > mSpeed)
        m = mSpeed + (targetMSpeed - mSpeed) * std::clamp(0.01f * static_cast<float>(Platform::Host::FixedDeltaTime()), 0.f, 1.f);
    // The floor lifts a start from 0 straight to 0.25, and a target of 0.1 also scrolls at 0.25.
    mSpeed = std::clamp(m, MinMovingScroll, 1.f);
    WriteScroll(mSpeed);
}

} // namespace Quarvel
