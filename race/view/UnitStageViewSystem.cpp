/*
 * Loads, moves, animates and tears down the scene objects of a unit's two views, one for the stage
 * and one for the race, in nearly the same steps. Load borrows an object from the scene's pool and
 * stores it twice: in templateTransform, which the move and show calls use, and in fetched, which
 * Destroy gives back. While templateTransform is empty those calls do nothing. PlayAnim and Cancel
 * work on one cancellation token per view.
 */
#include "race/view/UnitRaceView.h"

#include "cars/Unit.h"
#include "cars/view/UnitViewHelper.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/media/SkeletonViewComponent.h"

namespace Quarvel {

namespace {

SceneObjectPoolContainer* PoolOf(const Entity& view) {
    EntityScene* scene = EntitySceneHelper::DomainScene(view);
    return scene == nullptr ? nullptr : scene->GetComponent<SceneObjectPoolContainer>();
}

// The pooled template of `path` under the parent; null for an empty path.
KivTask<Platform::Node*> Fetch(Ref<Entity> view, std::string path, Platform::Node* parent) {
    if (path.empty()) co_return nullptr;
    SceneObjectPoolContainer* pool = PoolOf(*view);
    // A missing pool is an error once there is something to fetch, while an empty path above just
    // gives null, so a unit with no template loads without an object.
    if (pool == nullptr) throw std::logic_error("race view: the scene has no object pool for '" + path + "'");
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(*pool), path, parent, false);
    co_return object;
}

// Back to the pool, or left where it is when the pool went first.
void Recycle(const Entity& view, Platform::Node* object) {
    if (object == nullptr) return;
    if (SceneObjectPoolContainer* pool = PoolOf(view)) SceneObjectPoolContainerSystem::Recycle(*pool, object);
}

// Returns 0 and leaves the token untouched when the view has no skeleton. Otherwise the token is
// renewed before the animation starts, so the one in place belongs to this play.
float Play(Entity& view, std::shared_ptr<KivCancellationToken>& token, const std::string& name, float timeScale, bool loop) {
    auto* skeleton = view.GetComponent<SkeletonViewComponent>();
    if (skeleton == nullptr) return 0;
    KivCancellationToken::Renew(token);
    return SkeletonViewComponentSystem::PlayAnim(*skeleton, name, timeScale, loop);
}

void SetShown(Platform::Node* object, bool flag) {
    if (object != nullptr && object->ActiveSelf() != flag) object->SetActive(flag);
}

} // namespace

KivTask<> UnitStageViewSystem::Load(Ref<UnitStageView> self, Platform::Node* parent) {
    Unit* unit = self->GetParent<Unit>();
    if (unit == nullptr) co_return;
    // Read before the wait, so that a different id afterwards shows that self is no longer the
    // view this load was started for.
    const int64_t viewId = self->InstanceId();
    Platform::Node* object = co_await Fetch(Ref<Entity>(*self), unit->DocData().StageTemplatePath, parent);
    if (self->InstanceId() != viewId) {
        // The view went while its object was fetched: the object goes back at once.
        if (object != nullptr) Recycle(*self, object);
        co_return;
    }
    self->templateTransform = object;
    // Kept apart from templateTransform, so Destroy returns what this load fetched even if the
    // view has been linked to another node since.
    self->fetched = object;
    // Started but not awaited, so Load may finish before it does.
    if (object != nullptr) UnitViewHelper::LoadFire(self).Coroutine();
}

void UnitStageViewSystem::SetActive(UnitStageView& self, bool flag) { SetShown(self.templateTransform, flag); }

void UnitStageViewSystem::SetPosition(UnitStageView& self, Platform::Vec3 position) {
    if (self.templateTransform != nullptr) self.templateTransform->SetPosition(position);
}

void UnitStageViewSystem::SetRotation(UnitStageView& self, Platform::Vec3 eulerDegrees) {
    if (self.templateTransform != nullptr) self.templateTransform->SetEulerAngles(eulerDegrees);
}

float UnitStageViewSystem::PlayAnim(UnitStageView& self, const std::string& name, float timeScale, bool loop) {
    return Play(self, self.animCancellationToken, name, timeScale, loop);
}

void UnitStageViewSystem::Cancel(UnitStageView& self) { KivCancellationToken::Renew(self.animCancellationToken); }

// A view that has not yet renewed its token has none and counts as cancelled, as does a destroyed
// one.
bool UnitStageViewSystem::IsCancel(const UnitStageView& self) {
    return self.animCancellationToken == nullptr || self.animCancellationToken->IsDispose();
}

// A view returns the object it fetched whenever it holds one, linked to the race or not, so a
// view removed before the race manager linked it leaves no car in the map.
void UnitStageViewSystem::UnitStageViewDestroySystem::Destroy(UnitStageView& self) {
    // Copied out before the fields are cleared, since Recycle at the end still needs it. By then
    // the view no longer points at a node that the pool may lend to another.
    Platform::Node* object = self.fetched.Get();
    self.fetched.Reset();
    self.templateTransform = nullptr;
    self.trackCarController = nullptr;
    self.carController = nullptr;
    // Cancelled before it is dropped, so code that holds its own share of the token can see the
    // stop.
    if (self.animCancellationToken) self.animCancellationToken->Cancel();
    self.animCancellationToken.reset();
    Recycle(self, object);
}

KivTask<> RaceCarViewSystem::Load(Ref<UnitRaceView> self, Platform::Node* parent) {
    Unit* unit = self->GetParent<Unit>();
    if (unit == nullptr) co_return;
    const int64_t viewId = self->InstanceId();
    Platform::Node* object = co_await Fetch(Ref<Entity>(*self), unit->DocData().RaceTemplatePath, parent);
    // After a changed id nothing is written to self; just the fetched object is dealt with.
    if (self->InstanceId() != viewId) {
        if (object != nullptr) Recycle(*self, object);
        co_return;
    }
    self->templateTransform = object;
    self->fetched = object;
}

void RaceCarViewSystem::SetActive(UnitRaceView& self, bool flag) { SetShown(self.templateTransform.Get(), flag); }

void RaceCarViewSystem::SetPosition(UnitRaceView& self, Platform::Vec3 position) {
    if (Platform::Node* object = self.templateTransform.Get()) object->SetPosition(position);
}

void RaceCarViewSystem::SetRotation(UnitRaceView& self, Platform::Vec3 eulerDegrees) {
    if (Platform::Node* object = self.templateTransform.Get()) object->SetEulerAngles(eulerDegrees);
}

float RaceCarViewSystem::PlayAnim(UnitRaceView& self, const std::string& name, float timeScale, bool loop) {
    return Play(self, self.animCancellationToken, name, timeScale, loop);
}

void RaceCarViewSystem::Cancel(UnitRaceView& self) { KivCancellationToken::Renew(self.animCancellationToken); }

bool RaceCarViewSystem::IsCancel(const UnitRaceView& self) {
    return self.animCancellationToken == nullptr || self.animCancellationToken->IsDispose();
}

// CreateView fills templateTransform but not fetched, so an object it instantiated is not handed
// to the pool here.
void RaceCarViewSystem::UnitRaceViewDestroySystem::Destroy(UnitRaceView& self) {
    Platform::Node* object = self.fetched.Get();
    self.fetched.Reset();
    self.templateTransform.Reset();
    if (self.animCancellationToken) self.animCancellationToken->Cancel();
    self.animCancellationToken.reset();
    Recycle(self, object);
}

} // namespace Quarvel
