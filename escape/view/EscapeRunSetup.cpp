/*
 * Builds a chase run in stages and takes it apart again. Prepare matches the cars if needed, makes
 * the map, loads the car views, shows the chase camera and starts the manager. It returns whatever
 * it has reached: an empty run, one with only a map, or one with both handles set, so a non-null
 * manager is the sign of success. TearDown removes views and then calls Release, which deals with
 * the camera and the map alone.
 */
#include "escape/view/EscapeRunSetup.h"

#include "stages/view/CameraHelper.h"
#include "stages/view/CameraViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Host.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

#include <vector>

namespace Quarvel {

namespace {

constexpr size_t ChaseCameraIndex = 3;

KivTask<> LoadView(Ref<Unit> unit, Platform::Node* parent) {
    UnitEscapeView* view = unit->GetComponent<UnitEscapeView>();
    if (view == nullptr) view = unit->AddComponent<UnitEscapeView>();
    // A second load would overwrite this handle, and the view's Destroy recycles only the object
    // the handle names.
    if (view->templateTransform) co_return;
    co_await UnitEscapeViewSystem::Load(Ref<UnitEscapeView>(*view), parent);
}

void ShowChaseCamera(bool flag) {
    // The chase draws through race camera 3 alone, with the main camera off.
    if (CameraViewComponent* cameras = flag ? CameraHelper::Cameras() : nullptr) {
        CameraViewComponentSystem::SetMainCameraActive(*cameras, false);
        CameraViewComponentSystem::SetRaceCameraActive(*cameras, static_cast<int32_t>(ChaseCameraIndex));
        return;
    }
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    Platform::Node* camera = root == nullptr ? nullptr : root->Child(ChaseCameraIndex);
    if (camera != nullptr && camera->ActiveSelf() != flag) camera->SetActive(flag);
}

} // namespace

KivTask<EscapeRun> EscapeRunSetup::Prepare(Ref<CityEscape> level) {
    EscapeRun run;
    EntityScene* scene = UnitHelper::GetCurrentScene(*level);
    Unit* car = UnitHelper::GetMyCar(*level);
    if (scene == nullptr || car == nullptr) {
        LogPrinter::Error("EscapeRunSetup: chase level " + std::to_string(level->configId) + " has no current scene or no player car");
        co_return run;
    }
    // The entry's selection matched the rivals the player saw; a run set up without it matches here.
    if (level->npcList.empty() || !level->enemyUnit) co_await CityEscapeSystem::Match(level);
    const std::string path = ItemHelper::LoadedTables().TbMap.Get(level->DocData().MapId).Path;
    Platform::Node* map = co_await AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(*scene), path, nullptr, false);
    // Stored before the manager check, so a run that fails there still hands its map to Release.
    run.map = map;
    Platform::Node* managerNode = map == nullptr ? nullptr : map->Find("Manager");
    CityEscapeManager* manager = managerNode == nullptr ? nullptr : managerNode->GetComponent<CityEscapeManager>();
    if (manager == nullptr) {
        LogPrinter::Error("EscapeRunSetup: map " + path + " has no Manager with a chase manager");
        co_return run;
    }
    // Both belong to the map, which can be destroyed while the cars load; a handle then reads null
    // where a raw pointer would dangle.
    Platform::Handle<CityEscapeManager> held(manager);
    Platform::Handle<Platform::Node> parent(map->Find(CityEscapeManager::SpawnParentName));
    // The player comes first, then the rivals, loaded one after another: two rivals make three
    // loads. The police car is not in this list.
    std::vector<Ref<Unit>> units{Ref<Unit>(*car)};
    for (const Ref<Unit>& npc : level->npcList) units.push_back(npc);
    for (const Ref<Unit>& unit : units) co_await LoadView(unit, parent.Get());
    if (!held || level->IsDisposed()) co_return run;
    ShowChaseCamera(true);
    if (held->InitRace(*level)) run.manager = held;
    co_return run;
}

// The views go before Release because destroying a view recycles its pooled object, which was
// fetched under the map's spawn parent and could otherwise be destroyed with the map.
void EscapeRunSetup::TearDown(CityEscape& level, EscapeRun& run) {
    if (CityEscapeManager* manager = run.manager.Get()) manager->LeaveRace();
    CityEscapeSystem::Hide(level);
    if (Unit* car = UnitHelper::GetMyCar(level)) car->RemoveComponent<UnitEscapeView>();
    if (Unit* police = level.enemyUnit ? level.enemyUnit.get() : nullptr) police->RemoveComponent<UnitEscapeView>();
    Release(run);
}

void EscapeRunSetup::Release(EscapeRun& run) {
    ShowChaseCamera(false);
    if (Platform::Node* map = run.map.Get()) {
        if (Platform::Host* host = Platform::Host::Instance()) host->Destroy(map);
    }
    // With the handles cleared, a second Release finds no map to destroy.
    run = {};
}

} // namespace Quarvel
