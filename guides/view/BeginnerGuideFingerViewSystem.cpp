/*
 * Runs a pooled finger object for a view: Load fetches and activates it, and the other calls
 * place, animate, mirror or hide it. Position has several writers: SetPos once, Update every frame
 * while a follow node is set, and the path tween of MoveBetween. Awake and Destroy keep a list of
 * live views, from which Shown picks the visible fingers. Destroy resets the object through Hide
 * before the pool gets it back, so the next user finds it unturned and still.
 */
#include "guides/view/BeginnerGuideFingerView.h"

#include "guides/view/BeginnerGuideArrowLineView.h"
#include "guides/view/GuideViewPool.h"
#include "platform/Node.h"
#include "platform/TweenAnimation.h"
#include "platform/Tweens.h"

#include <algorithm>

namespace Quarvel {

namespace {

// The live views, for the terminal's list of shown fingers.
std::vector<BeginnerGuideFingerView*>& Live() {
    // Views are appended as they wake, which gives Shown its order; 32 is reserved room, not a
    // limit.
    static std::vector<BeginnerGuideFingerView*> live = [] {
        std::vector<BeginnerGuideFingerView*> v;
        v.reserve(32);
        return v;
    }();
    return live;
}

Platform::Node* Finger(const BeginnerGuideFingerView& self) { return self.fingerSceneObject.Get(); }

// Looked up at each call and null when the object has no such animation, in which case the callers
// skip the pulse.
Platform::TweenAnimation* Pulse(Platform::Node& finger) { return finger.GetComponentInChildren<Platform::TweenAnimation>(true); }

} // namespace

KivTask<> BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView> self, Platform::Node* parent, Platform::Node* follow) {
    const int64_t instance = self->InstanceId();
    SceneObjectPoolContainer* pool = GuideViewPool::Of(*self);
    if (pool == nullptr) co_return;
    self->pool = Ref<SceneObjectPoolContainer>(*pool);
    // A handle rather than the bare pointer, because the node may be destroyed during the wait;
    // the finger then arrives without following anything.
    Platform::Handle<Platform::Node> followed(follow);
    KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(
        Ref<SceneObjectPoolContainer>(*pool), BeginnerGuideFingerView::AssetKey, GuideViewPool::ParentOr(*self, parent), false);
    Platform::Node* object = co_await std::move(fetch);
    // The view went while the object was on its way: it goes straight back.
    if (self->IsDisposed() || self->InstanceId() != instance) {
        // Destroy has cleared the view's pool reference, so the local pointer is used.
        GuideViewPool::GiveBack(pool, object);
        co_return;
    }
    // Has to be set before SetFollow, which returns early while there is no finger.
    self->fingerSceneObject = object;
    object->SetActive(true);
    if (followed) SetFollow(*self, followed.Get());
}

void BeginnerGuideFingerViewSystem::SetPos(BeginnerGuideFingerView& self, Platform::Node* target) {
    Platform::Node* finger = Finger(self);
    if (finger != nullptr && target != nullptr) finger->SetPosition(target->Position());
}

void BeginnerGuideFingerViewSystem::SetFollow(BeginnerGuideFingerView& self, Platform::Node* target) {
    if (Finger(self) == nullptr) return;
    // A null target ends the following; SetPos then ignores it and the finger stays where it is.
    self.followTransform = target;
    // Moves the finger at once instead of waiting for the next Update.
    SetPos(self, target);
}

void BeginnerGuideFingerViewSystem::PlayAnim(BeginnerGuideFingerView& self) {
    Platform::Node* finger = Finger(self);
    if (finger == nullptr) return;
    if (Platform::TweenAnimation* pulse = Pulse(*finger)) pulse->DoRestart();
}

void BeginnerGuideFingerViewSystem::StopAnim(BeginnerGuideFingerView& self) {
    Platform::Node* finger = Finger(self);
    if (finger == nullptr) return;
    if (Platform::TweenAnimation* pulse = Pulse(*finger)) {
        pulse->DoPause();
        // Pausing leaves the object at whatever angle the pulse had reached, so the turn is undone
        // by hand.
        pulse->GetNode().SetLocalRotation(Platform::Quat{});
    }
    if (self.movePath.IsActive()) self.movePath.Kill();
    self.movePath = {};
}

void BeginnerGuideFingerViewSystem::SetFlip(BeginnerGuideFingerView& self, bool right) {
    Platform::Node* finger = Finger(self);
    if (finger == nullptr) return;
    const Platform::Vec3 e = finger->LocalEulerAngles();
    // Only the yaw is replaced; x and z keep their angles.
    finger->SetLocalEulerAngles({e.x, right ? 180.0f : 0.0f, e.z});
}

void BeginnerGuideFingerViewSystem::SetActive(BeginnerGuideFingerView& self, bool active) {
    if (Platform::Node* finger = Finger(self)) finger->SetActive(active);
}

// Meant for a finger without a follow node, since Update would also write the position each frame.
void BeginnerGuideFingerViewSystem::MoveBetween(BeginnerGuideFingerView& self, Platform::Vec3 startPos, Platform::Vec3 endPos, bool) {
    Platform::Node* finger = Finger(self);
    if (finger == nullptr) return;
    // An earlier path left running would pull the same node against the new one.
    if (self.movePath.IsActive()) self.movePath.Kill();
    finger->SetPosition(startPos);
    // The -1 repeats without end, and Restart begins each 1 s cycle at startPos again. OutQuad
    // starts fast and slows down: after 0.5 s the finger has covered 1 - 0.5 * 0.5 = 75% of the
    // way.
    self.movePath = Platform::Tweens::DoPath(finger, {startPos, endPos}, 1.0f)
                        .SetLoops(-1, Platform::LoopType::Restart)
                        .SetEase(Platform::Ease::OutQuad)
                        .SetLink(finger);
}

// Leaves followTransform alone, so a finger activated again goes on following its node.
void BeginnerGuideFingerViewSystem::Hide(BeginnerGuideFingerView& self) {
    if (Finger(self) == nullptr) return;
    StopAnim(self);
    SetFlip(self, false);
    SetActive(self, false);
}

std::vector<Platform::Node*> BeginnerGuideFingerViewSystem::Shown() {
    std::vector<Platform::Node*> shown;
    for (BeginnerGuideFingerView* view : Live()) {
        // A line's sliding finger belongs to the line, which is shown as an arrow.
        if (view->GetParent<BeginnerGuideArrowLineView>() != nullptr) continue;
        // A finger under an inactive parent isn't on screen, so its own active flag wouldn't be
        // enough.
        if (Platform::Node* finger = Finger(*view); finger != nullptr && finger->ActiveInHierarchy()) shown.push_back(finger);
    }
    return shown;
}

void BeginnerGuideFingerViewSystem::BeginnerGuideFingerViewAwakeSystem::Awake(BeginnerGuideFingerView& self) {
    Live().push_back(&self);
}

void BeginnerGuideFingerViewSystem::BeginnerGuideFingerViewUpdateSystem::Update(BeginnerGuideFingerView& self) {
    Platform::Node* finger = Finger(self);
    Platform::Node* followed = self.followTransform.Get();
    if (finger != nullptr && followed != nullptr) finger->SetPosition(followed->Position());
}

void BeginnerGuideFingerViewSystem::BeginnerGuideFingerViewDestroySystem::Destroy(BeginnerGuideFingerView& self) {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), &self), live.end());
    self.followTransform.Reset();
    // Needs the finger object, so it runs before the handle is reset below.
    Hide(self);
    if (Platform::Node* finger = Finger(self)) {
        // Also ends tweens that movePath doesn't hold, such as the slide an arrow line puts on
        // this object.
        Platform::Tweens::KillAll(finger);
        GuideViewPool::GiveBack(self.pool.get(), finger);
    }
    self.fingerSceneObject.Reset();
    self.movePath = {};
    self.pool = {};
}

} // namespace Quarvel
