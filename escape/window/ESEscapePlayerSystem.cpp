#include "escape/window/ESEscapePlayer.h"

#include "blocks/items/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "escape/window/EscapeCarPortrait.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/AssetManagementHelper.h"

#include <exception>
#include <string>

namespace Quarvel {

namespace {

void SetSlotShown(Platform::Component* c, bool shown) {
    if (c != nullptr && c->GetNode().ActiveSelf() != shown) c->GetNode().SetActive(shown);
}

} // namespace

KivTask<> ESEscapePlayerSystem::ShowWindowAsync(Ref<ESEscapePlayer> self, Ref<Entity> contextData) {
    auto* unit = dynamic_cast<Unit*>(contextData.get());
    if (unit == nullptr) co_return;
    self->data = Ref<Unit>(*unit);
    ESEscapePlayerViewComponent* view = View(*self);
    Platform::RectTransform* holder = view != nullptr ? view->EG_Skeleton() : nullptr;
    self->skeletonGraphic = Platform::Handle<Platform::SkeletonGraphic>(
        holder != nullptr ? holder->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr);
    KivTask<> loaded = Load(self);
    co_await std::move(loaded);
}

KivTask<> ESEscapePlayerSystem::Load(Ref<ESEscapePlayer> self) {
    ESEscapePlayerViewComponent* view = View(*self);
    Unit* unit = self->data.get();
    if (view == nullptr || unit == nullptr) co_return;
    // The slot shows matching from the start, whatever the name and avatar do.
    SetSlotShown(view->EG_Matched(), false);
    SetSlotShown(view->EG_Matching(), true);
    EscapeCarPortrait::Dress(self->skeletonGraphic.Get(), *unit);
    const DocUnitInfo* info = ItemHelper::LoadedTables().TbUnitInfo.GetOrDefault(unit->ConfigId());
    if (info == nullptr) {
        LogPrinter::Error("unit " + std::to_string(unit->ConfigId()) + " has no TbUnitInfo row; its matching slot has no name or avatar");
        co_return;
    }
    RichTextHelper::SetTextL10N(view->E_PlayerNameText(), info->UnitName);
    if (info->UnitAvatar.empty() || view->E_PlayerIconImage() == nullptr) co_return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    if (scene == nullptr) co_return;
    const int64_t instance = self->InstanceId();
    try {
        KivTask<Platform::Sprite*> loading =
            AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(Ref<EntityScene>(*scene), self->Id, info->UnitAvatar, false);
        Platform::Sprite* sprite = co_await std::move(loading);
        // A slot gone during the load keeps nothing.
        if (self->InstanceId() != instance || self->IsDisposed()) co_return;
        if (Platform::Image* icon = View(*self) != nullptr ? View(*self)->E_PlayerIconImage() : nullptr) icon->sprite = sprite;
    } catch (...) {
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        LogPrinter::Error("the avatar " + info->UnitAvatar + " of a matching slot did not load");
    }
}

void ESEscapePlayerSystem::Matched(ESEscapePlayer& self) {
    ESEscapePlayerViewComponent* view = View(self);
    if (view == nullptr) return;
    SetSlotShown(view->EG_Matched(), true);
    SetSlotShown(view->EG_Matching(), false);
}

bool ESEscapePlayerSystem::IsMatched(ESEscapePlayer& self) {
    ESEscapePlayerViewComponent* view = View(self);
    Platform::RectTransform* matched = view == nullptr ? nullptr : view->EG_Matched();
    return matched != nullptr && matched->GetNode().ActiveSelf();
}

void ESEscapePlayerSystem::ESEscapePlayerDestroySystem::Destroy(ESEscapePlayer& self) {
    if (self.obj && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.obj.Get());
    self.obj = {};
    self.pool = {};
    self.data = {};
    self.skeletonGraphic = {};
}

} // namespace Quarvel
