/*
 * Runs the timed effects and hands the fly effects to UIUtil. A timed effect fetches a pooled
 * object, activates it, and ends in Hold, which waits a fixed time and recycles it. The component
 * stores nothing about running effects: each coroutine tracks its own object, so effects can
 * overlap. The scene and its pool are found through the component whenever an effect needs them.
 */
#include "ui/media/ParticleViewComponent.h"

#include "core/EntitySceneHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/UIUtil.h"

#include <stdexcept>

namespace Quarvel {

namespace {

// Returns a Ref, not a plain reference, so that Hold can keep the pool across its wait. A scene
// without a pool throws.
Ref<SceneObjectPoolContainer> Pool(const ParticleViewComponent& self) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "ParticleViewComponentSystem");
    auto* pool = scene.GetComponent<SceneObjectPoolContainer>();
    if (pool == nullptr) throw std::logic_error("ParticleViewComponentSystem: the scene has no SceneObjectPoolContainer");
    return Ref<SceneObjectPoolContainer>(pool);
}

Ref<EntityScene> SceneOf(const ParticleViewComponent& self) {
    return Ref<EntityScene>(EntitySceneHelper::RequireDomainScene(self, "ParticleViewComponentSystem"));
}

// A node without a particle system is left as it is, which is not an error.
void PlayParticleSystem(Platform::Node& object) {
    if (auto* particles = object.GetComponent<Platform::ParticleSystem>()) particles->Play();
}

} // namespace

// The wait is the same for each effect, whatever its own length: one built to run 3 seconds is
// taken back after 1.2.
KivTask<> ParticleViewComponentSystem::Hold(Ref<ParticleViewComponent> self, Platform::Node* object, bool backToOrigin) {
    Platform::Handle<Platform::Node> held(object);
    // Taken before the wait, since the check afterwards needs the pool even if the scene has gone
    // by then.
    Ref<SceneObjectPoolContainer> pool = Pool(*self);
    co_await UIUtil::WaitUnscaled(EffectMilliseconds);
    // Its parent may have been destroyed meanwhile, or the scene's pool with its scene.
    if (!UIUtil::StillOut(held, *pool)) co_return;
    // Undoes the caller's SetPosition, so the next user of the pooled object does not start from
    // this effect's position.
    if (backToOrigin) held->SetPosition({0, 0, 0});
    SceneObjectPoolContainerSystem::Recycle(*pool, held.Get());
}

KivTask<> ParticleViewComponentSystem::PlayParticle(Ref<ParticleViewComponent> self, std::string key, Platform::Node* parent) {
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(Pool(*self), key, parent, false);
    object->SetActive(true);
    PlayParticleSystem(*object);
    co_await Hold(self, object, false);
}

KivTask<> ParticleViewComponentSystem::PlayParticle(Ref<ParticleViewComponent> self, std::string key, Platform::Vec3 position) {
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(Pool(*self), key, nullptr, false);
    // Set before Play, so the first particles already come from the requested place.
    object->SetPosition(position);
    object->SetActive(true);
    PlayParticleSystem(*object);
    co_await Hold(self, object, true);
}

KivTask<> ParticleViewComponentSystem::PlayAnimVfx(Ref<ParticleViewComponent> self, std::string key, Platform::Node* parent,
                                                   Platform::Vec3 position) {
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(Pool(*self), key, parent, false);
    // The fetch has already put the object under its parent, so the world position is applied last
    // and holds whatever the parent's own place is.
    object->SetPosition(position);
    object->SetActive(true);
    co_await Hold(self, object, true);
}

KivTask<> ParticleViewComponentSystem::PlayFlyCurrency(Ref<ParticleViewComponent> self, Platform::Vec3 start, Platform::Vec3 end,
                                                       int number, CurrencyType type) {
    // UIUtil runs the whole fly and gets only the scene from here. Hold is not involved, so
    // EffectMilliseconds has no bearing on the fly effects.
    co_await UIUtil::PlayFlyCurrency(SceneOf(*self), start, end, number, type);
}

KivTask<> ParticleViewComponentSystem::PlayFlyText(Ref<ParticleViewComponent> self, Platform::Vec3 start, Platform::Vec3 end,
                                                   double value, std::string textFormat) {
    co_await UIUtil::FlyText(SceneOf(*self), start, end, value, std::move(textFormat), false);
}

KivTask<> ParticleViewComponentSystem::PlayFlyImage(Ref<ParticleViewComponent> self, Platform::Vec3 start, Platform::Vec3 end,
                                                    std::string key, bool circle) {
    co_await UIUtil::FlyImage(SceneOf(*self), start, end, std::move(key), circle);
}

} // namespace Quarvel
