/*
 * Marks a board cell with a gift, shows the mark as a box the player can tap, and passes the tap
 * on to the gift window. Placing changes the cell first and then goes through ShowOnMergeWindow,
 * NewBox and Load to the pictures, so a cell may carry a mark while no widget exists. Entities can
 * vanish during a load, so the loading coroutines note the box's InstanceId before an await and
 * compare it afterwards. A tap checks the widget against the cell's mark before it opens anything.
 */
#include "merge/view/ESBoxBtn.h"

#include "ads/FlyingObjectComponent.h"
#include "ads/window/UIFlyingObject.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "cars/view/CarFeedback.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "merge/view/ESMergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "merge/window/UIMerge.h"
#include "platform/Host.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/widget/ESWidgetHelper.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// A box widget the owner already holds for that cell, so a cell never shows two.
ESBoxBtn* FindBox(const Entity& owner, const MergeGrid& grid) {
    const ChildMap* children = owner.ChildrenOrNull();
    if (children == nullptr) return nullptr;
    for (Entity* child : *children)
        if (auto* box = dynamic_cast<ESBoxBtn*>(child); box != nullptr && !box->IsDisposed() && box->mergeGrid.get() == &grid)
            return box;
    return nullptr;
}

void SetSprite(Platform::Image* image, Platform::Sprite* sprite) {
    // A view without this image is passed over, so the other pictures can still be set.
    if (image != nullptr) image->sprite = sprite;
}

} // namespace

KivTask<bool> ESBoxBtnSystem::PlaceGiftBox(Ref<EntityScene> scene, int32_t giftId) {
    // The row is checked before a cell is touched, because a mark with an unknown id would block
    // the cell with a box that cannot open.
    if (ItemHelper::LoadedTables().TbFlyingObject.GetOrDefault(giftId) == nullptr) {
        LogPrinter::Error("no gift row " + std::to_string(giftId) + ": no box placed");
        co_return false;
    }
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(*scene);
    if (board == nullptr) co_return false;
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*board);
    if (!found || !GridSystem::PutBox(*grid, giftId)) co_return false;
    // True means that the cell carries the mark. It is returned even when no merge window is there
    // to show the box.
    co_await ShowOnMergeWindow(Ref<MergeGrid>(*grid));
    co_return true;
}

KivTask<ESBoxBtn*> ESBoxBtnSystem::NewBox(Ref<Entity> owner, Platform::Node* parent, Ref<MergeGrid> grid) {
    if (owner->IsDisposed() || grid->IsDisposed() || !grid->HasBox()) co_return nullptr;
    if (ESBoxBtn* shown = FindBox(*owner, *grid)) co_return shown;
    Ref<ESBoxBtn> box(*owner->AddChild<ESBoxBtn>());
    // The cell is set before the load is awaited, so a second call made meanwhile finds this box
    // through FindBox and builds no other. That call may return the box before its object exists.
    box->mergeGrid = grid;
    const int64_t boxId = box->InstanceId();
    co_await Load(box, grid->boxGiftId, parent);
    // The box may have been disposed while its object loaded; the caller then gets null, not a
    // dead widget.
    co_return box->InstanceId() == boxId ? box.get() : nullptr;
}

KivTask<> ESBoxBtnSystem::Load(Ref<ESBoxBtn> self, int32_t giftId, Platform::Node* parent) {
    // The scene is held from before the load, since it is still needed to release the object if
    // the box is gone by then.
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESBoxBtnSystem.Load"));
    const int64_t boxId = self->InstanceId();
    Platform::Node* object = co_await AssetManagementHelper::InstantiateAsync(scene, BoxKey, parent, false);
    // A box taken or disposed during the load keeps no object.
    if (self->InstanceId() != boxId) {
        AssetManagementHelper::ReleaseInstance(*scene, object);
        co_return;
    }
    // The view comes first because RegisterUIEvent and Refresh both fetch it. The gift id must
    // also be set before Refresh, which uses it to find the row.
    self->AddComponent<ESBoxBtnViewComponent>(object);
    self->obj = object;
    self->giftId = giftId;
    object->SetLocalPosition({0, 0, 0});
    RegisterUIEvent(*self);
    Refresh(*self);
}

void ESBoxBtnSystem::RegisterUIEvent(ESBoxBtn& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The listener holds a reference and tests it on each tap, so a tap that arrives after the box
    // was disposed does nothing.
    Ref<ESBoxBtn> box(self);
    ESWidgetHelper::ReplaceListener(view->E_BtnButton(), [box] {
        if (!box->IsDisposed()) OnClick(*box);
    });
}

void ESBoxBtnSystem::OnClick(ESBoxBtn& self) {
    CarFeedback::Vibrate();
    ESWidgetHelper::PlayButtonSound();
    Ref<MergeGrid> grid = self.mergeGrid;
    // Only the box the cell still holds opens a gift, so a stale widget never pays twice. The cell
    // keeps its mark until the gift window pays.
    const bool holds = grid && !grid->IsDisposed() && grid->boxGiftId == self.giftId && self.giftId != 0;
    // If the widget was built for gift 3 and the cell now has 0 or 4, no window opens and the
    // outdated widget just disappears.
    if (holds) OpenGiftWindow(self, self.giftId);
    // Disposal comes last because OpenGiftWindow reads the cell from this box, and Destroy clears
    // that reference.
    self.Dispose();
}

void ESBoxBtnSystem::Refresh(ESBoxBtn& self) { LoadPictures(Ref<ESBoxBtn>(self)).Coroutine(); }

KivTask<> ESBoxBtnSystem::LoadPictures(Ref<ESBoxBtn> self) {
    const DocFlyingObject* row = ItemHelper::LoadedTables().TbFlyingObject.GetOrDefault(self->giftId);
    if (row == nullptr) throw std::runtime_error("no gift row " + std::to_string(self->giftId) + " for the box's pictures");
    // The paths are copied so that nothing after the awaits depends on the table row.
    const std::string iconPath = row->IconPath;
    const std::string lightPath = row->IconPathLight;
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESBoxBtnSystem.Refresh"));
    const int64_t boxId = self->InstanceId();
    // The two pictures load one after the other but are set together at the end, so the box never
    // shows one new picture beside an old one.
    Platform::Sprite* icon = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, iconPath, false);
    if (self->InstanceId() != boxId) co_return;
    Platform::Sprite* light = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, lightPath, false);
    if (self->InstanceId() != boxId) co_return;
    // The view is fetched only after both loads, when the box is known to be the same one.
    auto* view = View(*self);
    if (view == nullptr) co_return;
    SetSprite(view->E_ChestImage(), icon);
    SetSprite(view->E_LightIconImage(), light);
}

KivTask<> ESBoxBtnSystem::ShowOnMergeWindow(Ref<MergeGrid> grid) {
    // Before the window's first build its cells are not there yet; that build shows the box.
    UIMerge* window = UIMergeSystem::Find(*grid);
    // Each lookup passes a null on to the next, so a missing window, cell widget or view all end
    // as a null root.
    ESMergeGrid* cell = window == nullptr ? nullptr : UIMergeSystem::GetGrid(*window, grid->configId);
    ESMergeGridViewComponent* view = cell == nullptr ? nullptr : ESMergeGridSystem::View(*cell);
    Platform::Node* root = view == nullptr ? nullptr : view->uiTransform.Get();
    // The button is refreshed even when the cell has no widget yet, since the mark has already
    // changed the board.
    if (window != nullptr) UIMergeSystem::RefreshForgingBtn(*window);
    if (root == nullptr) co_return;
    // A root that is not null proves that the window was found, so it can be dereferenced here.
    Ref<UIMerge> windowRef(*window);
    co_await NewBox(Ref<Entity>(*cell), root, grid);
    // The window may have been closed while the box loaded.
    if (!windowRef->IsDisposed()) UIMergeSystem::RefreshForgingBtn(*windowRef);
}

void ESBoxBtnSystem::OnBoxTaken(MergeGrid& grid) {
    if (UIMerge* window = UIMergeSystem::Find(grid)) UIMergeSystem::RefreshForgingBtn(*window);
}

void ESBoxBtnSystem::OpenGiftWindow(const Entity& anyEntity, int32_t giftId) {
    const DocFlyingObject* row = ItemHelper::LoadedTables().TbFlyingObject.GetOrDefault(giftId);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    FlyingObjectComponent* gifts = client == nullptr ? nullptr : FlyingObjectComponentSystem::Of(*client);
    // The gift is looked up by the row's type, not by its id, so rows that share a type lead to
    // the same gift.
    FlyingObject* gift = row == nullptr || gifts == nullptr ? nullptr : FlyingObjectComponentSystem::GetChild(*gifts, row->Type);
    if (gift == nullptr) {
        LogPrinter::Error("no gift " + std::to_string(giftId) + " to open; its box stays on the cell");
        return;
    }
    // Only a box brings a cell with it. For another kind of entity, or a box whose cell is gone,
    // the window opens without one.
    const auto* box = dynamic_cast<const ESBoxBtn*>(&anyEntity);
    MergeGrid* grid = box != nullptr && box->mergeGrid && !box->mergeGrid->IsDisposed() ? box->mergeGrid.get() : nullptr;
    UIFlyingObjectSystem::Open(anyEntity, *gift, grid);
}

void ESBoxBtnSystem::ESBoxBtnDestroySystem::Destroy(ESBoxBtn& self) {
    // The object normally goes back through the asset helper, which needs a scene. When the box no
    // longer has one, the platform destroys the object directly.
    if (self.obj) {
        if (EntityScene* scene = EntitySceneHelper::DomainScene(self))
            AssetManagementHelper::ReleaseInstance(*scene, self.obj.Get());
        else
            Platform::Host::Get().Destroy(self.obj.Get());
    }
    self.obj.Reset();
    self.mergeGrid = nullptr;
    self.giftId = 0;
}

} // namespace Quarvel
