#pragma once
// A card of the refit window's Global page: what one add-on slot of the car holds, or its
// empty state; its button opens that slot's store page.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEquipItemViewComponent;

class ESEquipItem final : public Entity {
    KIV_ENTITY(ESEquipItem)
public:
    using ViewComponent = ESEquipItemViewComponent;
    // The part whose texts and sprites the card shows, and on which car (its row names the
    // icon): showing the same again writes nothing. Zero when nothing is shown.
    int32_t shownPartId = 0;
    int64_t shownCarId = 0;
    int32_t shownCarConfig = 0;
};

#define ESEquipItemViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_ButtonButton, "E_Button") \
    X(EG, Platform::RectTransform, EG_Empty, "EG_Empty") \
    X(E, Platform::Image, E_EmptyIconImage, "EG_Empty/E_EmptyIcon") \
    X(E, Platform::TextLabel, E_EmptyTextText, "EG_Empty/E_EmptyText") \
    X(EG, Platform::RectTransform, EG_Item, "EG_Item") \
    X(E, Platform::Image, E_InfoImage, "EG_Item/E_Info") \
    X(E, Platform::Image, E_ItemIconImage, "EG_Item/E_Info/E_ItemIcon") \
    X(E, Platform::TextLabel, E_IncomeDescText, "EG_Item/E_Info/E_IncomeDesc") \
    X(E, Platform::TextLabel, E_SpeedUpDescText, "EG_Item/E_Info/E_SpeedUpDesc") \
    X(EG, Platform::RectTransform, EG_EquippedBtn, "EG_Item/EG_EquippedBtn") \
    X(E, Platform::Button, E_EquippedButtonButton, "EG_Item/EG_EquippedBtn/E_EquippedButton") \
    X(EG, Platform::RectTransform, EG_Guild, "EG_Guild")
class ESEquipItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEquipItemViewComponent)
    KIV_VIEW_ELEMENTS(ESEquipItemViewComponent_ELEMENTS)
};

class ESEquipItemSystem {
public:
    static ESEquipItemViewComponent* View(ESEquipItem& self) { return self.GetComponent<ESEquipItemViewComponent>(); }
    static void RegisterUIEvent(ESEquipItem&) {}
    static void AddListener(ESEquipItem& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_ButtonButton(), std::move(callback));
    }
    // An equipment slot context fills the card; any other context does nothing.
    static KivTask<> ShowWindowAsync(Ref<ESEquipItem> self, Entity* context);
};

} // namespace Quarvel
