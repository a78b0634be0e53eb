#pragma once
// One reward cell: an icon loaded from the reward row and its abbreviated amount. Cells are built
// on pooled objects by RewardGridFactory.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "tables/rows/SharedRows.h"
#include "ui/window/UIViewComponent.h"

#include <string>

namespace Quarvel {

class ESRewardGridViewComponent;

class ESRewardGrid final : public Entity, public IDestroy {
    KIV_ENTITY(ESRewardGrid)
public:
    using ViewComponent = ESRewardGridViewComponent;
    std::string iconPath;
};

#define ESRewardGridViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_RewardGridImage, "E_RewardGrid") \
    X(E, Platform::Image, E_RewardIconImage, "E_RewardIcon") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow") \
    X(E, Platform::Image, E_ArrowImage, "E_Arrow")
class ESRewardGridViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRewardGridViewComponent)
    KIV_VIEW_ELEMENTS(ESRewardGridViewComponent_ELEMENTS)
};

class ESRewardGridSystem {
public:
    static ESRewardGridViewComponent* View(ESRewardGrid& self) { return self.GetComponent<ESRewardGridViewComponent>(); }
    // Shows the cell, loads its icon, then writes its amount; a failed icon faults the task and
    // leaves the amount as it was.
    static KivTask<> Refresh(Ref<ESRewardGrid> self, DocReward reward);
    static KivTask<> SetImage(Ref<ESRewardGrid> self, std::string path);
    static void SetText(ESRewardGrid& self, double amount);
    KIV_WIDGET_IDLE_EVENTS(ESRewardGrid)

    class ESRewardGridDestroySystem final : public DestroySystem<ESRewardGrid> {
    protected:
        void Destroy(ESRewardGrid& self) override { self.iconPath.clear(); }
    };
};

} // namespace Quarvel
