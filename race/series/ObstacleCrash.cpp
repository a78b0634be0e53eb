/*
 * Reacts to a player or AI car hitting this obstacle by disabling its controls, restarting the
 * crash animation, pushing it sideways and slowing the hitter.
 */
#include "race/series/ObstacleCrash.h"

#include "platform/Collider.h"
#include "platform/Node.h"
#include "platform/Rigidbody.h"
#include "platform/TweenAnimation.h"
#include "race/series/RaceCarController.h"

namespace Quarvel {

void ObstacleCrash::Awake() {
    if (physicsBody == nullptr) physicsBody = GetNode().GetComponent<Platform::Rigidbody>();
    if (crashAnim == nullptr) crashAnim = GetNode().GetComponentInChildren<Platform::TweenAnimation>(true);
}

void ObstacleCrash::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::Node& other = collision.collider->GetNode();
    if (!other.CompareTag("PlayerCar") && !other.CompareTag("AICar")) return;
    RaceCarController* hitter = other.GetComponent<RaceCarController>();
    if (hitter == nullptr) return;
    // A hit while the animation still runs gives no second push, but the hitter is slowed all the
    // same.
    if (crashAnim == nullptr || !crashAnim->IsPlaying()) {
        if (RaceCarController* own = GetNode().GetComponentInParent<RaceCarController>()) own->DisableControls();
        // The contact's local x tells the side: -0.5 is a hit on the left and pushes right with
        // +200. No contact counts as 0 and pushes left.
        const float localX = collision.contactCount > 0 ? GetNode().InverseTransformPoint(collision.contacts[0].point).x : 0.f;
        if (crashAnim != nullptr) crashAnim->DoRestart();
        if (physicsBody != nullptr)
            physicsBody->AddForce(GetNode().Right() * (localX < 0 ? KnockForce : -KnockForce), Platform::ForceMode::Impulse);
    }
    hitter->SpeedDownByForce(forceValue);
}

} // namespace Quarvel
