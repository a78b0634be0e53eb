#pragma once
// One slice of the lucky turntable: its prize icon, amount and background, bound by the window to
// the wheel's child at the slice's place.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Graphics.h"
#include "tables/rows/GuideRows.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class ESLuckyChooseItemViewComponent;

class ESLuckyChooseItem final : public Entity {
    KIV_ENTITY(ESLuckyChooseItem)
public:
    using ViewComponent = ESLuckyChooseItemViewComponent;
};

#define ESLuckyChooseItemViewComponent_ELEMENTS(X)                   \
    X(E, Platform::Image, E_ItemIconImage, "E_ItemIcon")             \
    X(E, Platform::TextLabel, E_ItemTextText, "E_ItemText")          \
    X(E, Platform::Image, E_ItemBgImage, "E_ItemBg")
class ESLuckyChooseItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESLuckyChooseItemViewComponent)
    KIV_VIEW_ELEMENTS(ESLuckyChooseItemViewComponent_ELEMENTS)
};

class ESLuckyChooseItemSystem {
public:
    static ESLuckyChooseItemViewComponent* View(ESLuckyChooseItem& self) { return self.GetComponent<ESLuckyChooseItemViewComponent>(); }
    KIV_WIDGET_IDLE_EVENTS(ESLuckyChooseItem)
    // Shows the wheel's entry at `index`: its icon, and for money and gems the amount and their
    // background. The money shown is the income at load time.
    static KivTask<> Load(Ref<ESLuckyChooseItem> self, int32_t index);
    // The amount a slice shows: money as seconds of `perSecond` income, abbreviated; gems as the
    // count in its shortest form (5, 2.5); empty for other types.
    static std::string AmountText(const DocTurntableReward& reward, double perSecond);
    // The amount with what it counts ("$ 240", "gems 5"); "nothing" for a slice that pays nothing.
    static std::string PrizeText(const DocTurntableReward& reward, double perSecond);
};

} // namespace Quarvel
