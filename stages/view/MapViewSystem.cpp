/*
 * Creates a map's object when it is first needed and afterwards only switches its visibility. Show
 * goes through Load, which joins a load in flight, reuses the existing object or starts a new load
 * that finishes in EndLoad. isLoading and hasLoaded pick the path, and the component's current map
 * id decides whether the object appears. Destroy completes the waiters and gives the object back.
 */
#include "stages/view/MapView.h"

#include "core/EntitySceneHelper.h"
#include "stages/MapComponent.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

#include <exception>
#include <utility>

namespace Quarvel {

namespace {

void SetShown(Platform::Node* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Only the current map shows: a load that ends after another map was entered stays hidden.
bool IsCurrent(const MapView& self) {
    const Map* map = MapViewSystem::GetMap(self);
    const auto* maps = map == nullptr ? nullptr : map->GetParent<MapComponent>();
    return maps != nullptr && maps->currentId == map->configId;
}

void TellWaiters(MapView& self, std::exception_ptr failure) {
    // The list is moved out first, so a waiter that resumes and queues for another load cannot
    // change the list being walked.
    std::vector<KivTaskCompleter<>> waiters = std::move(self.loadWaiters);
    self.loadWaiters.clear();
    for (auto& waiter : waiters) {
        if (failure)
            std::move(waiter).SetException(failure);
        else
            std::move(waiter).SetResult();
    }
}

KivTask<> WaitForLoad(Ref<MapView> self) {
    KivTask<> done = KivTask<>::Create(true);
    self->loadWaiters.push_back(done.Completer());
    co_await std::move(done);
}

} // namespace

void MapComponentViewSystem::Load(MapComponentView& self) {
    auto* maps = self.GetParent<MapComponent>();
    if (maps == nullptr) return;
    // Maps that already have a view are skipped, so a repeated call adds only the missing ones.
    for (auto& [id, map] : maps->childDict)
        if (map && map->GetComponent<MapView>() == nullptr) map->AddComponent<MapView>();
}

Map* MapViewSystem::GetMap(const MapView& self) {
    auto* map = self.GetParent<Map>();
    return map == nullptr || map->IsDisposed() ? nullptr : map;
}

Platform::Node* MapViewSystem::GetCurrentObject(const EntityScene& scene) {
    Map* map = MapHelper::GetCurrent(scene);
    const auto* view = map == nullptr ? nullptr : map->GetComponent<MapView>();
    return view == nullptr ? nullptr : view->templateObjTransform.Get();
}

KivTask<> MapViewSystem::Load(Ref<MapView> self) {
    if (self->isLoading) {
        KivTask<> inFlight = WaitForLoad(self);
        co_await std::move(inFlight);
        co_return;
    }
    // The flag alone is not enough: with an empty handle the code goes on to make a new object.
    if (self->hasLoaded && self->templateObjTransform) {
        SetShown(self->templateObjTransform.Get(), IsCurrent(*self));
        co_return;
    }
    Map* map = GetMap(*self);
    if (map == nullptr) co_return;
    const std::string path = map->DocData().Path;
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "MapViewSystem.Load"));
    // Remembered across the wait, because the id tells afterwards whether this is still the same
    // view.
    const int64_t viewId = self->InstanceId();
    // Set before the first suspension, so a second caller joins this load instead of creating
    // another object.
    self->isLoading = true;
    Platform::Node* object = nullptr;
    std::exception_ptr failure;
    try {
        object = co_await AssetManagementHelper::InstantiateAsync(scene, path, nullptr, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self->InstanceId() != viewId) {
        // The view went while its object was made: the object goes back at once.
        if (object != nullptr) AssetManagementHelper::ReleaseInstance(*scene, object);
        // No waiters are told here because Destroy already completed them, and a load failure is
        // dropped with the view.
        co_return;
    }
    EndLoad(*self, object, failure);
    // The caller that started the load gets the failure here; the waiters got it from EndLoad.
    // hasLoaded was not set by this attempt.
    if (failure) std::rethrow_exception(failure);
}

void MapViewSystem::EndLoad(MapView& self, Platform::Node* object, std::exception_ptr failure) {
    // Cleared before the waiters are told, so one that calls Load again does not queue on a load
    // that has ended.
    self.isLoading = false;
    if (object != nullptr) {
        self.templateObjTransform = object;
        self.hasLoaded = true;
        SetShown(object, IsCurrent(self));
    }
    TellWaiters(self, failure);
}

KivTask<> MapViewSystem::Show(Ref<MapView> self) {
    KivTask<> loaded = Load(self);
    co_await std::move(loaded);
}

void MapViewSystem::Hide(MapView& self) {
    // During a first load there is nothing to hide yet; EndLoad then decides by the current map.
    if (self.hasLoaded) SetShown(self.templateObjTransform.Get(), false);
}

void MapViewSystem::MapViewDestroySystem::Destroy(MapView& self) {
    // Waiters end normally here although no object may exist, so a finished Load does not prove
    // there is one.
    TellWaiters(self, nullptr);
    Platform::Node* object = self.templateObjTransform.Get();
    self.templateObjTransform.Reset();
    self.hasLoaded = false;
    self.isLoading = false;
    if (object == nullptr) return;
    if (EntityScene* scene = EntitySceneHelper::DomainScene(self)) AssetManagementHelper::ReleaseInstance(*scene, object);
}

} // namespace Quarvel
