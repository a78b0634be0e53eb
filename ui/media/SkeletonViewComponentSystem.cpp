/*
 * Drives the skeletal animation found under a template node. Load stores the animation, its
 * skeleton and the mesh renderer at once, then waits for the atlas and finally applies the unit's
 * base speed. The other methods reach the animation through Animation, which throws when there is
 * none, so Load has to be started before them. Playing works while the atlas is still loading, but
 * changing a slot's attachment or alpha needs the atlas. Playback uses track 0.
 */
#include "ui/media/SkeletonViewComponent.h"

#include "cars/Unit.h"
#include "cars/view/UnitView.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "escape/view/UnitEscapeView.h"
#include "race/view/UnitRaceView.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

#include <algorithm>
#include <stdexcept>

namespace Quarvel {

namespace {

// The unit of the view the skeleton view sits under, or null (logged) under anything else.
Unit* OwningUnit(SkeletonViewComponent& self) {
    Entity* view = self.Parent();
    // A missing parent gives null without a warning.
    if (view == nullptr) return nullptr;
    if (dynamic_cast<UnitView*>(view) == nullptr && dynamic_cast<UnitRaceView*>(view) == nullptr &&
        dynamic_cast<UnitStageView*>(view) == nullptr &&
        dynamic_cast<UnitEscapeView*>(view) == nullptr) {
        LogPrinter::Warning("SkeletonViewComponent: unexpected parent " + view->GetEntityType().Name + "; the animation keeps its time scale");
        return nullptr;
    }
    // A known view that does not sit under a Unit also gives null, again without a warning.
    return dynamic_cast<Unit*>(view->Parent());
}

} // namespace

Platform::SkeletonAnimation& SkeletonViewComponentSystem::Animation(SkeletonViewComponent& self) {
    Platform::SkeletonAnimation* animation = self.skeletonAnimation.Get();
    if (animation == nullptr) throw std::logic_error("SkeletonViewComponent: no skeletal animation");
    return *animation;
}

KivTask<> SkeletonViewComponentSystem::Load(Ref<SkeletonViewComponent> self, Platform::Node* templateTransform) {
    if (templateTransform == nullptr) throw std::invalid_argument("SkeletonViewComponent.Load: no template");
    // A template without a skeletal animation is no error here; the first later call that needs
    // one throws in Animation.
    self->skeletonAnimation = templateTransform->GetComponentInChildren<Platform::SkeletonAnimation>(true);
    self->skeleton = self->skeletonAnimation ? self->skeletonAnimation->GetSkeleton() : nullptr;
    self->meshRenderer = templateTransform->GetComponentInChildren<Platform::MeshRenderer>(true);
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "SkeletonViewComponent.Load");
    Platform::Atlas* atlas = co_await AssetManagementHelper::LoadAssetAsync<Platform::Atlas>(Ref<EntityScene>(scene), self->Id, AtlasKey, false);
    self->skeletonAtlasAsset = atlas;
    Unit* unit = OwningUnit(*self);
    // The handle is tested again after the wait, because the animation may have been destroyed
    // while the atlas loaded and Animation would then throw.
    if (unit != nullptr && self->skeletonAnimation) Animation(*self).SetTimeScale(unit->DocData().BaseAnimationSpeed);
}

float SkeletonViewComponentSystem::PlayAnim(SkeletonViewComponent& self, const std::string& name, float timeScale, bool loop) {
    // Tested before the time scale is touched, which is what keeps an unknown name from changing
    // anything.
    if (name.empty() || !HasAnim(self, name)) return 0;
    Platform::SkeletonAnimation& animation = Animation(self);
    animation.SetTimeScale(timeScale);
    animation.SetAnimation(0, name, loop);
    // Read after SetTimeScale, so the result is the real playing time: a 2-second animation at
    // time scale 2 gives 1.
    return GetAnimDuration(self, name);
}

bool SkeletonViewComponentSystem::HasAnim(SkeletonViewComponent& self, const std::string& name) {
    Platform::Skeleton* skeleton = Animation(self).GetSkeleton();
    // A negative duration marks an unknown name, so an animation of length 0 still counts as
    // present.
    return skeleton != nullptr && skeleton->Data().AnimationDuration(name) >= 0;
}

// Divides the stored length by the current time scale: 3 seconds give 2 at scale 1.5 and 6 at
// scale 0.5. An unknown name throws, so callers that are unsure ask HasAnim first, as PlayAnim
// does.
float SkeletonViewComponentSystem::GetAnimDuration(SkeletonViewComponent& self, const std::string& name) {
    Platform::SkeletonAnimation& animation = Animation(self);
    Platform::Skeleton* skeleton = animation.GetSkeleton();
    float duration = skeleton != nullptr ? skeleton->Data().AnimationDuration(name) : -1;
    if (duration < 0) throw std::out_of_range("Animation not found: " + name);
    return duration / animation.TimeScale();
}

void SkeletonViewComponentSystem::SetAnimSpeed(SkeletonViewComponent& self, float value) { Animation(self).SetTimeScale(value); }

// Sets the blend time from whatever is on track 0 now to the named animation. Call it before
// switching, since the source is read at this moment.
void SkeletonViewComponentSystem::SetMix(SkeletonViewComponent& self, const std::string& name, float duration) {
    Platform::SkeletonAnimation& animation = Animation(self);
    const Platform::AnimationState::TrackEntry* current = animation.GetAnimationState() ? animation.GetAnimationState()->GetCurrent(0) : nullptr;
    animation.SetMix(current != nullptr ? current->animation : std::string(), name, duration);
}

void SkeletonViewComponentSystem::SetEmptyAnim(SkeletonViewComponent& self) { Animation(self).SetEmptyAnimations(0); }

void SkeletonViewComponentSystem::SetSlotAttachment(SkeletonViewComponent& self, const std::string& slotName, const std::string& regionName) {
    Platform::Atlas* atlas = self.skeletonAtlasAsset.Get();
    // Checked first, so a bad region name throws and leaves the slot as it was. An atlas that has
    // not loaded yet gives the same exception as an unknown region.
    if (atlas == nullptr || !atlas->HasRegion(regionName)) throw std::out_of_range("Region not found in atlas: " + regionName);
    Animation(self).SetAttachment(slotName, Platform::Attachment{regionName, regionName, 0.01f, 0});
}

void SkeletonViewComponentSystem::RemoveSlotAttachment(SkeletonViewComponent& self, const std::string& slotName) {
    Animation(self).SetAttachment(slotName, std::nullopt);
}

Platform::Slot* SkeletonViewComponentSystem::FindSlot(SkeletonViewComponent& self, const std::string& slotName) {
    Platform::Skeleton* skeleton = Animation(self).GetSkeleton();
    // A missing skeleton gives null, whereas a missing animation has already thrown in Animation.
    return skeleton != nullptr ? skeleton->FindSlot(slotName) : nullptr;
}

const Platform::Skin* SkeletonViewComponentSystem::FindSkin(SkeletonViewComponent& self, const std::string& skinName) {
    Platform::Skeleton* skeleton = Animation(self).GetSkeleton();
    return skeleton != nullptr ? skeleton->FindSkin(skinName) : nullptr;
}

void SkeletonViewComponentSystem::PlayAnimById(SkeletonViewComponent& self, int index, bool loop) {
    Platform::SkeletonAnimation& animation = Animation(self);
    Platform::Skeleton* skeleton = animation.GetSkeleton();
    // With 3 animations, index 2 passes and 3 throws. The sign is tested before the cast, so no
    // negative number is converted to size_t.
    if (skeleton == nullptr || index < 0 || static_cast<size_t>(index) >= skeleton->Data().animations.size())
        throw std::out_of_range("no animation at index " + std::to_string(index));
    // Keeps the current time scale, unlike PlayAnim, which sets one.
    animation.SetAnimation(0, skeleton->Data().animations[static_cast<size_t>(index)].name, loop);
}

// Does not clear the track, as SetEmptyAnim does: it puts the named animation on track 0 without
// looping.
void SkeletonViewComponentSystem::StopAnim(SkeletonViewComponent& self, const std::string& name) { Animation(self).SetAnimation(0, name, false); }

void SkeletonViewComponentSystem::SetSlotAlpha(SkeletonViewComponent& self, const std::string& slotName, float alpha) {
    // The slot's name doubles as the region name, so the atlas must hold a region of that name;
    // otherwise this throws before the alpha is touched.
    SetSlotAttachment(self, slotName, slotName);
    // Values outside the range are clamped: 1.4 becomes 1 and -0.2 becomes 0.
    if (Platform::Slot* slot = FindSlot(self, slotName)) slot->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace Quarvel
