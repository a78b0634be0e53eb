/*
 * Borrows a helicopter object from the current scene's pool, flies it in and moves it along with
 * the player's car until the exit animation starts. Load fills the handles and ends in
 * PlayEnterAnim, which turns following on; PlayExitAnim turns it off. The object returns to the
 * pool in Destroy, or in Load itself when the view was disposed during the fetch.
 */
#include "escape/view/EscapeHelicopterView.h"

#include "cars/UnitHelper.h"
#include "escape/CityEscapeHelper.h"
#include "tables/rows/EscapeRows.h"
#include "ui/PlayerSettings.h"
#include "ui/assets/SceneObjectPoolContainer.h"

namespace Quarvel {

namespace {

// Looked up afresh at each use instead of being kept, since a pool found before an await may be
// gone after it.
SceneObjectPoolContainer* HelicopterPoolOf(const Entity& self) {
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    return current == nullptr ? nullptr : current->GetComponent<SceneObjectPoolContainer>();
}

} // namespace

Platform::Vec3 UnitEscapeHelicopterViewSystem::FollowPosition(Platform::Vec3 spawn, Platform::Vec3 offset, float playerX) {
    // The spawn's x is not used: spawn {0, 9, -5}, offset {2, 1, 0} and a car at x 30 give {32,
    // 10, -5}.
    return {playerX + offset.x, spawn.y + offset.y, spawn.z + offset.z};
}

KivTask<> UnitEscapeHelicopterViewSystem::Load(Ref<EscapeHelicopterView> self, Platform::Node* parentTransform) {
    const DocCityEscapeConfig& config = CityEscapeHelper::TbCityEscapeConfig();
    // A copy owned by the coroutine, so the key stays valid for the whole fetch.
    const std::string key = config.HelicopterTemplate;
    SceneObjectPoolContainer* pool = HelicopterPoolOf(*self);
    if (key.empty() || pool == nullptr) co_return;
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(*pool), key, parentTransform, false);
    if (object == nullptr) co_return;
    // Destroy has already run by now and found no object to return, so this is the one place left
    // that can give it back.
    if (self->IsDisposed()) {
        if (SceneObjectPoolContainer* again = HelicopterPoolOf(*self)) SceneObjectPoolContainerSystem::Recycle(*again, object);
        co_return;
    }
    self->templateTransform = object;
    self->audioSource = object->GetComponentInChildren<Platform::AudioSource>(true);
    self->animator = object->GetComponentInChildren<Platform::Animator>(true);
    // Placed and turned before the animation starts, so the helicopter does not begin from
    // wherever the fetched object happened to be.
    SetPosition(*self, self->initPos.x, self->initPos.y, self->initPos.z);
    SetRotation(*self, config.UnitQuaternion.x, config.UnitQuaternion.y, config.UnitQuaternion.z);
    PlayEnterAnim(*self);
}

void UnitEscapeHelicopterViewSystem::PlayEnterAnim(EscapeHelicopterView& self) {
    // Set even if there is no animator or sound; LateUpdate still waits for a player handle before
    // it moves anything.
    self.follow = true;
    if (self.animator) self.animator->Play("直升机进场动画");
    if (self.audioSource && PlayerSettings::SoundOn()) self.audioSource->Play();
}

void UnitEscapeHelicopterViewSystem::PlayExitAnim(EscapeHelicopterView& self) {
    self.follow = false;
    if (self.animator) self.animator->Play("直升机退出动画");
    // Pauses whatever the sound setting is, so a loop started before the setting was turned off
    // stops too.
    if (self.audioSource) self.audioSource->Pause();
}

void UnitEscapeHelicopterViewSystem::SetPosition(EscapeHelicopterView& self, float x, float y, float z) {
    if (self.templateTransform) self.templateTransform->SetPosition({x, y, z});
}

void UnitEscapeHelicopterViewSystem::SetRotation(EscapeHelicopterView& self, float x, float y, float z) {
    if (self.templateTransform) self.templateTransform->SetEulerAngles({x, y, z});
}

void UnitEscapeHelicopterViewSystem::EscapeHelicopterViewLateUpdateSystem::LateUpdate(EscapeHelicopterView& self) {
    if (!self.follow || !self.templateTransform || !self.player) return;
    const Vector3& offset = CityEscapeHelper::TbCityEscapeConfig().HelicopterOffset;
    // Worked out from the fixed spawn position each time, not from the previous currentPos, so the
    // offset does not add up from frame to frame.
    self.currentPos = FollowPosition(self.initPos, {offset.x, offset.y, offset.z}, self.player->Position().x);
    self.templateTransform->SetPosition(self.currentPos);
}

void UnitEscapeHelicopterViewSystem::EscapeHelicopterViewDestroySystem::Destroy(EscapeHelicopterView& self) {
    Platform::Node* object = self.templateTransform.Get();
    // The handle is emptied and following stopped before the object is recycled, so this view can
    // no longer move something the pool may hand to another user.
    self.templateTransform.Reset();
    self.follow = false;
    if (object == nullptr) return;
    if (SceneObjectPoolContainer* pool = HelicopterPoolOf(self)) SceneObjectPoolContainerSystem::Recycle(*pool, object);
}

} // namespace Quarvel
