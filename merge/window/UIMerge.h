#pragma once
// The board screen of the idle world: a widget per cell group and per cell, the part widgets on
// them, the draw button, the income level-up widget and the recycle bin. Drops become board
// rules; the board's events keep the widgets in step, also while the window is hidden.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/view/ESForgingBtn.h"
#include "merge/view/ESMergeGrid.h"
#include "merge/view/ESMergeGridGroup.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"
#include "world/view/ESincomeUpgrade.h"

#include <cstdint>

namespace Quarvel {

class Draggable;
class Droppable;
class UIMergeViewComponent;

class UIMerge final : public Entity, public IDestroy {
    KIV_ENTITY(UIMerge)

public:
    OrderedDict<int32_t, Ref<ESMergeGrid>> gridDict;
    OrderedDict<int32_t, Ref<ESMergeGridGroup>> gridGroupDict;
    bool isLoad = false;

    UIMergeViewComponent* View() { return GetComponent<UIMergeViewComponent>(); }
};

#define UIMergeViewComponent_ELEMENTS(X)                                                                          \
    X(EG, Platform::RectTransform, EG_MergeGridGroupGroup, "Panel/EG_MergeGridGroupGroup")                        \
    X(EG, Platform::RectTransform, EG_MergeGridGroup, "Panel/EG_MergeGridGroup")                                  \
    X(EG, Platform::RectTransform, EG_Down, "Panel/EG_Down")                                                      \
    X(E, Platform::Image, E_RecycleBinImage, "Panel/EG_Down/E_RecycleBin")                                        \
    X(E, Platform::TextLabel, E_RecycleBinTextLabel, "Panel/EG_Down/E_RecycleBin/RecycleInfo/E_RecycleBinText")   \
    X(E, Platform::TextLabel, E_MoneyTextRecycleLabel, "Panel/EG_Down/E_RecycleBin/E_MoneyTextRecycle")           \
    X(ES, ::Quarvel::ESForgingBtn, ESForgingBtn, "Panel/EG_Down/ES_ForgingBtn")                                   \
    X(ES, ::Quarvel::ESincomeUpgrade, ESincomeUpgrade, "Panel/EG_Down/ES_incomeUpgrade")                          \
    X(EG, Platform::RectTransform, EG_DragRoot, "Panel/EG_DragRoot")                                              \
    X(EG, Platform::RectTransform, EG_ForgingGuidePos, "Panel/EG_ForgingGuidePos")                                \
    X(EG, Platform::RectTransform, EG_IncomeGuidePos, "Panel/EG_IncomeGuidePos")                                  \
    X(EG, Platform::RectTransform, EG_BattleGuidePos, "Panel/EG_BattleGuidePos")
class UIMergeViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIMergeViewComponent)
    KIV_VIEW_ELEMENTS(UIMergeViewComponent_ELEMENTS)
};

class UIMergeSystem {
public:
    static constexpr const char* RecycleKey = "字体格式/金币2";
    static constexpr int FlyIcons = 5;

    static UIMergeViewComponent* View(UIMerge& self) { return self.View(); }
    static void RegisterUIEvent(UIMerge& self);
    static KivTask<> ShowWindowAsync(Ref<UIMerge> self, Entity* context);
    static void Refresh(UIMerge& self);
    static void RefreshGroup(UIMerge& self);
    // The draw button alone, after a board change that moves no money.
    static void RefreshForgingBtn(UIMerge& self);
    static KivTask<> NewGridGroup(Ref<UIMerge> self, Ref<MergeGridGroup> group);
    static KivTask<> NewGrid(Ref<UIMerge> self, Ref<MergeGrid> grid);
    // The cell widget of that id must exist.
    static void RefreshGrid(UIMerge& self, int32_t id);
    static KivTask<ESItem*> NewItemToGrid(Ref<UIMerge> self, int32_t gridId);
    static void OnGridDrop(UIMerge& self, Droppable* droppable, Draggable* dragged);
    static void RemoveItemFromGrid(UIMerge& self, int32_t gridId);
    static ESMergeGrid* GetGrid(UIMerge& self, int32_t gridId);
    static void RecycleBinSetActive(UIMerge& self, bool active);
    // Only a part lifted from a cell of the board, not in use, counts; anything else goes home.
    static void OnDropRecycleBin(UIMerge& self, Droppable* droppable, Draggable* dragged);
    // The five money icons to the money counter; the money itself was paid at the drop.
    static KivTask<> ClaimRecycleReward(Ref<UIMerge> self, double value);
    static void OnDragRefreshRecycleBin(UIMerge& self, const Item* item);
    // The window of the entity's client scene, shown or hidden; null before it was made.
    static UIMerge* Find(const Entity& entity);
    // Loaded means every widget was built.
    static UIMerge* FindLoaded(const Entity& entity);
};

class UIMergeEventHandler final
    : public UIWindowEventHandler<UIMerge, UIMergeViewComponent, UIWindowType::Normal,
                                  &UIMergeSystem::RegisterUIEvent, &UIMergeSystem::ShowWindowAsync> {};

class UIMergeDestroySystem final : public DestroySystem<UIMerge> {
protected:
    void Destroy(UIMerge& self) override;
};

} // namespace Quarvel
