/*
 * Turns map, race, stage and world events into calls on the map views, the main screen and the
 * cameras. Entering a map runs three separate handlers, and only the one that shows the map has to
 * wait for a load. Showing a race or stage swaps the main camera for one race camera; hiding
 * either, or showing the world, asks for the main camera again.
 */
#include "stages/view/MapEventHandlers.h"

#include "stages/view/CameraHelper.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/view/MapView.h"
#include "tables/Tables.h"
#include "world/window/UIMain.h"

namespace Quarvel {

namespace {

// Race camera indices under the race camera root.
constexpr int32_t SeriesRaceCamera = 0;
constexpr int32_t StageRaceCamera = 2;

// Without a camera component neither call is made, so the two cameras are switched together or not
// at all.
void ShowRaceCamera(int32_t index) {
    CameraViewComponent* cameras = CameraHelper::Cameras();
    if (cameras == nullptr) return;
    CameraViewComponentSystem::SetMainCameraActive(*cameras, false);
    CameraViewComponentSystem::SetRaceCameraActive(*cameras, index);
}

void ShowMainCamera() {
    if (CameraViewComponent* cameras = CameraHelper::Cameras()) CameraViewComponentSystem::SetMainCameraActive(*cameras, true);
}

} // namespace

KivTask<> EnterMapEventShowMap::Run(EntityScene&, EnterMapEvent a) {
    auto* view = a.data ? a.data->GetComponent<MapView>() : nullptr;
    if (view == nullptr) co_return;
    // The task ends only when the map's object is loaded, so awaiting this handler includes the
    // load, and a load failure comes out of it as an exception.
    KivTask<> shown = MapViewSystem::Show(Ref<MapView>(*view));
    co_await std::move(shown);
}

KivTask<> EnterMapEventSetCameraView::Run(EntityScene&, EnterMapEvent a) {
    if (a.data) CameraHelper::SetCameraViewImmediate(a.data->DocData());
    co_return;
}

KivTask<> EnterMapEventRefreshUIMain::Run(EntityScene& scene, EnterMapEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshMap(*main);
    co_return;
}

KivTask<> HideMapEventHideMap::Run(EntityScene&, HideMapEvent a) {
    if (auto* view = a.data ? a.data->GetComponent<MapView>() : nullptr) MapViewSystem::Hide(*view);
    // The box is cleared even when the event carries no map or the map has no view.
    CameraHelper::SetBox(nullptr);
    co_return;
}

KivTask<> ShowRaceEventSetVCamActive::Run(EntityScene&, ShowRaceEvent) {
    ShowRaceCamera(SeriesRaceCamera);
    co_return;
}

KivTask<> ShowStageEventSetCamActive::Run(EntityScene&, ShowStageEvent) {
    ShowRaceCamera(StageRaceCamera);
    co_return;
}

KivTask<> HideRaceEventSetVCamActive::Run(EntityScene&, HideRaceEvent) {
    ShowMainCamera();
    co_return;
}

KivTask<> HideStageEventSetCamActive::Run(EntityScene&, HideStageEvent) {
    ShowMainCamera();
    co_return;
}

KivTask<> ShowWorldEventSetCamActive::Run(EntityScene&, ShowWorldEvent) {
    ShowMainCamera();
    co_return;
}

} // namespace Quarvel
