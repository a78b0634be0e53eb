/*
 * Fills one row of the chase ranking from a unit. ShowWindowAsync stores the unit and the row's
 * skeleton graphic on the item, and Load reads them back to write the rank, the portrait, the name
 * and the avatar. The rank comes through the unit's chase view, so the row has to be filled while
 * that view still has its car.
 */
#include "escape/window/ESEscapeJieSuanItem.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "escape/BaseCar.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/EscapeCarPortrait.h"
#include "tables/Tables.h"
#include "tables/rows/EscapeRows.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/SkeletonViewHelper.h"

#include <exception>
#include <string>

namespace Quarvel {

KivTask<> ESEscapeJieSuanItemSystem::ShowWindowAsync(Ref<ESEscapeJieSuanItem> self, Ref<Entity> context) {
    auto* unit = dynamic_cast<Unit*>(context.get());
    if (unit == nullptr) co_return;
    self->data = Ref<Unit>(*unit);
    ESEscapeJieSuanItemViewComponent* view = View(*self);
    Platform::RectTransform* holder = view != nullptr ? view->EG_SkeletonRect() : nullptr;
    // The search includes inactive children, so a graphic hidden in the template is found too.
    self->skeletonGraphic = Platform::Handle<Platform::SkeletonGraphic>(
        holder != nullptr ? holder->GetNode().GetComponentInChildren<Platform::SkeletonGraphic>(true) : nullptr);
    KivTask<> loaded = Load(self);
    co_await std::move(loaded);
}

KivTask<> ESEscapeJieSuanItemSystem::Load(Ref<ESEscapeJieSuanItem> self) {
    ESEscapeJieSuanItemViewComponent* view = View(*self);
    Unit* unit = self->data.get();
    if (view == nullptr || unit == nullptr) co_return;
    auto* escape = unit->GetComponent<UnitEscapeView>();
    BaseCar* car = escape != nullptr ? escape->car.Get() : nullptr;
    // Without a chase car the label is emptied, so the row shows no leftover rank.
    if (Platform::TextLabel* rank = view->E_RankText()) rank->SetText(car != nullptr ? std::to_string(car->rank) : "");
    EscapeCarPortrait::Dress(self->skeletonGraphic.Get(), *unit);
    // The image is passed as a lookup on the row, not as a pointer, so a view that has gone by the
    // time of the call yields null.
    KivTask<> shown = EscapeCarPortrait::ShowNameAndAvatar<ESEscapeJieSuanItem>(
        self, ItemHelper::LoadedTables().TbUnitInfo.GetOrDefault(unit->ConfigId()), unit->ConfigId(), view->E_NameText(),
        [](ESEscapeJieSuanItem& row) -> Platform::Image* { return View(row) != nullptr ? View(row)->E_IconImage() : nullptr; },
        "chase result row");
    co_await std::move(shown);
}

} // namespace Quarvel
