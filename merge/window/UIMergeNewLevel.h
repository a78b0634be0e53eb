#pragma once
// The new-level window: the part just reached, the board cells its claim upgrades and the pending
// reward. With adverts on it offers an advert claim and a small no-thanks reward; with adverts
// removed, and in the guide, one plain claim. The cells are chosen at every opening and looked at
// again when the claim runs.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/view/ESEquipRewardGrid.h"
#include "merge/MergeGrid.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESNoThanksBtn.h"
#include "ui/widget/ESRewardGrid.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class TypeRegistry;
class UIMergeNewLevelViewComponent;

class UIMergeNewLevel final : public Entity, public IDestroy {
    KIV_ENTITY(UIMergeNewLevel)
public:
    using ViewComponent = UIMergeNewLevelViewComponent;

    int32_t itemId = 0; // 0 while hidden
    std::vector<Ref<ESRewardGrid>> esRewardGrids;
    std::vector<Ref<ESEquipRewardGrid>> esEquipRewardGrids;
    std::vector<Ref<MergeGrid>> mergeGrids; // the cells the claim works on, in the order chosen
};

#define UIMergeNewLevelViewComponent_ELEMENTS(X)                                                    \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "Panel/EG_DownArea/ES_AdGetBtn")                       \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/EG_DownArea/ES_GetBtn")                             \
    X(ES, ::Quarvel::ESNoThanksBtn, ESNoThanksBtn, "Panel/MiddleArea/ES_NoThanksBtn")               \
    X(EG, Platform::RectTransform, EG_ExtraReward, "Panel/EG_ExtraReward")                          \
    X(EG, Platform::RectTransform, EG_DownArea, "Panel/EG_DownArea")                                \
    X(EG, Platform::RectTransform, EG_RewardsGrid, "Panel/EG_ExtraReward/EG_RewardsGrid")           \
    X(E, Platform::Image, E_MergeBeforeImage, "Panel/MiddleArea/E_MergeBefore")                     \
    X(E, Platform::TextLabel, E_MoneyTextText, "Panel/MiddleArea/E_MoneyBg/E_MoneyText")
class UIMergeNewLevelViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIMergeNewLevelViewComponent)
    KIV_VIEW_ELEMENTS(UIMergeNewLevelViewComponent_ELEMENTS)
};

class UIMergeNewLevelSystem {
public:
    static constexpr int FlyMoneyCount = 10;

    static UIMergeNewLevelViewComponent* View(UIMergeNewLevel& self) { return self.GetComponent<UIMergeNewLevelViewComponent>(); }
    static void RegisterUIEvent(UIMergeNewLevel& self);
    // The faces by the advert state, and the upgrade cells chosen afresh.
    static KivTask<> ShowWindowAsync(Ref<UIMergeNewLevel> self, Entity* context);
    // The new part's icon, the pending-reward cells and the no-thanks amount; nothing while
    // `itemId` is 0.
    static KivTask<> Refresh(Ref<UIMergeNewLevel> self);
    static void HideWindow(UIMergeNewLevel& self);
    // The guide's claim: only the claim button, so the finger points at a visible button.
    static void BeginnerGuideShow(UIMergeNewLevel& self);

    static void GetAdReward(UIMergeNewLevel& self);
    static void GetReward(UIMergeNewLevel& self);
    static void OnNoThanks(UIMergeNewLevel& self);
    // The amount no-thanks pays: the income of MergeLevelReward.Count seconds.
    static double NoThanksAmount(const Entity& anyEntity);
    static void OnClose(UIMergeNewLevel& self);

    class UIMergeNewLevelDestroySystem final : public DestroySystem<UIMergeNewLevel> {
    protected:
        void Destroy(UIMergeNewLevel& self) override;
    };

private:
    static void LoadReward(UIMergeNewLevel& self);
    static KivTask<> NewGrid(Ref<UIMergeNewLevel> self, Ref<MergeGrid> grid);
    // Upgrades the chosen cells as they are now and pays the part's pending rewards, then the
    // money flies.
    static void ClaimAdReward(UIMergeNewLevel& self, int32_t itemId);
    static void BeginnerGuideHide(UIMergeNewLevel& self);
    static void FlyMoney(UIMergeNewLevel& self);
    static void ClearCells(UIMergeNewLevel& self);
};

class UIMergeNewLevelEventHandler final
    : public UIWindowEventHandler<UIMergeNewLevel, UIMergeNewLevelViewComponent, UIWindowType::Normal,
                                  &UIMergeNewLevelSystem::RegisterUIEvent, nullptr, &UIMergeNewLevelSystem::HideWindow> {
public:
    KivTask<> OnShowWindowAsync(Ref<UIWindow> window, Ref<Entity> context) override;
};

// The new-level window, its cells and the main screen's new-part buttons with their handler.
void RegisterMergeNewLevel(TypeRegistry& r);

} // namespace Quarvel
