/*
 * Shows the part of a claimed store item in two stages, the name at once and the picture after its
 * asset has loaded. The claim event hands the item over as the window's context, and
 * ShowWindowAsync follows it from store row to first reward to item row to icon. The close button
 * ends in OnClose, which hides the window.
 */
#include "cars/window/UIGetStoreItem.h"

#include "blocks/items/ItemHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindowClose.h"

#include <span>
#include <string>

namespace Quarvel {

void UIGetStoreItemSystem::RegisterUIEvent(UIGetStoreItem& self) {
    auto* view = View(self);
    ESGetBtn* close = view != nullptr ? view->ESGetBtn() : nullptr;
    if (close == nullptr) return;
    Ref<UIGetStoreItem> window(self);
    ESGetBtnSystem::AddListener(*close, [window] {
        if (!window->IsDisposed()) OnClose(*window);
    });
}

KivTask<> UIGetStoreItemSystem::ShowWindowAsync(Ref<UIGetStoreItem> self, Ref<Entity> context) {
    auto* item = dynamic_cast<EquipStoreItem*>(context.get());
    // Without a live store item there is nothing to name, so the window's contents stay as they
    // are.
    if (item == nullptr || item->IsDisposed()) co_return;
    const DocEquipStoreItem& row = item->DocData();
    const std::string name = L10NHelper::GetValueParam(row.Name, std::span<const FormatArg>());
    // Written before the part is looked up, so the name appears even when the picture cannot be
    // found.
    if (auto* view = View(*self)) RichTextHelper::SetTextByKey(view->E_TextText(), {name});
    // Only the first reward counts: with two rewards in the row, the picture is that of the first
    // one's Param.
    const DocItem* part = row.Rewards.empty() ? nullptr : ItemHelper::GetItemDoc(row.Rewards.front().Param);
    if (part == nullptr) {
        LogPrinter::Error("bought part: store item " + std::to_string(row.Id) + " names no part with an item row; its picture stays");
        co_return;
    }
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "UIGetStoreItemSystem.ShowWindowAsync"));
    // Remembered across the load below. If the id differs afterwards, this is no longer the window
    // that asked, and the late sprite is dropped.
    const int64_t instanceId = self->InstanceId();
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, part->Icon, false);
    if (self->InstanceId() != instanceId) co_return;
    // The view is fetched again, since the one used for the name was read before the wait.
    if (auto* view = View(*self); view != nullptr && view->E_ImageImage() != nullptr) view->E_ImageImage()->sprite = sprite;
}

void UIGetStoreItemSystem::OnClose(UIGetStoreItem& self) {
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.ButtonSound);
    HideOwnWindow(self);
}

KivTask<> EquipStoreItemClaimEventUIGetStoreItemShow::Run(EntityScene& scene, EquipStoreItemClaimEvent a) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (windows == nullptr || !a.data) co_return;
    UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*windows), &UIGetStoreItem::StaticType(), Ref<Entity>(*a.data)).Coroutine();
}

} // namespace Quarvel
