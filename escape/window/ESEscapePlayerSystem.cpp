/*
 * Fills one slot of the matching window and switches it between two states, matching and matched.
 * ShowWindowAsync stores the unit and finds the skeleton graphic; Load then relies on both to
 * dress the car and fetch its name and avatar. The state has no field of its own: Matched flips
 * two view nodes, and IsMatched reads the answer back from one of them.
 */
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
    // The unit and the skeleton graphic must both be stored before Load, which takes no arguments
    // but the slot and reads them from there.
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
    // The avatar image goes in as a lookup, not a pointer, so the view is fetched afresh when the
    // helper asks, and a row without a view yields null.
    KivTask<> shown = EscapeCarPortrait::ShowNameAndAvatar<ESEscapePlayer>(
        self, ItemHelper::LoadedTables().TbUnitInfo.GetOrDefault(unit->ConfigId()), unit->ConfigId(), view->E_PlayerNameText(),
        [](ESEscapePlayer& row) -> Platform::Image* { return View(row) != nullptr ? View(row)->E_PlayerIconImage() : nullptr; },
        "matching slot");
    co_await std::move(shown);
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
    // Recycling comes first because it needs both obj and pool, which are cleared just below. A
    // disposed pool is not called; the handle is simply dropped.
    if (self.obj && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.obj.Get());
    self.obj = {};
    self.pool = {};
    self.data = {};
    self.skeletonGraphic = {};
}

} // namespace Quarvel
