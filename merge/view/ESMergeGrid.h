#pragma once
// The widget of one board cell: its drop area, which carries the item widget, and its lock panel
// with the buy buttons of the next cell to unlock.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/view/ESItem.h"
#include "merge/MergeGrid.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESMergeGridViewComponent;

class ESMergeGrid final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(ESMergeGrid)

public:
    using ViewComponent = ESMergeGridViewComponent;

    Ref<MergeGrid> data;
    Ref<ESItem> esItem;
};

#define ESMergeGridViewComponent_ELEMENTS(X)                                                 \
    X(E, Platform::Image, E_MergeGridIconImage, "MergeGridBg/E_MergeGridIcon")               \
    X(EG, Platform::RectTransform, EG_Drop, "EG_Drop")                                       \
    X(EG, Platform::RectTransform, EG_NotUnlockGrid, "EG_NotUnlockGrid")                     \
    X(E, Platform::Image, E_LockBgImage, "EG_NotUnlockGrid/E_LockBg")                        \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "EG_NotUnlockGrid/ES_MoneyBtn")                 \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "EG_NotUnlockGrid/ES_MoneyGrayBtn")     \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "EG_NotUnlockGrid/ES_AdGetBtn")
class ESMergeGridViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESMergeGridViewComponent)
    KIV_VIEW_ELEMENTS(ESMergeGridViewComponent_ELEMENTS)
};

class ESMergeGridSystem {
public:
    static ESMergeGridViewComponent* View(ESMergeGrid& self) { return self.GetComponent<ESMergeGridViewComponent>(); }
    static void RegisterUIEvent(ESMergeGrid& self);
    static KivTask<> ShowWindowAsync(ESMergeGrid& self, Entity* context);
    static void OnBuy(ESMergeGrid& self);
    static void OnAd(ESMergeGrid& self);
    // True when the board unlocked its next cell.
    static bool ClaimReward(ESMergeGrid& self, bool isAd);
    static void Refresh(ESMergeGrid& self);
    static KivTask<> Unlock(ESMergeGrid& self);
    static void RefreshItem(ESMergeGrid& self);
    // The part's item widget on this cell. The part is held in use while it is built; a failed
    // build is logged, clears the mark and yields null.
    static KivTask<ESItem*> NewItem(Ref<ESMergeGrid> self, Platform::Node* dragRoot, Ref<Item> item);
    static void RemoveItem(ESMergeGrid& self);
    static void SetItem(ESMergeGrid& self, ESItem* item);
    // Swaps the item widgets with the cell the part was dragged from.
    static void ExChange(ESMergeGrid& self, ESMergeGrid& other);
    static Platform::Node* DropArea(ESMergeGrid& self);

    class ESMergeGridAwakeSystem final : public AwakeSystem<ESMergeGrid> {
    protected:
        void Awake(ESMergeGrid& self) override;
    };
    class ESMergeGridDestroySystem final : public DestroySystem<ESMergeGrid> {
    protected:
        void Destroy(ESMergeGrid& self) override;
    };
};

} // namespace Quarvel
