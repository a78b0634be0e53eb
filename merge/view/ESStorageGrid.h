#pragma once
// The widget of one storage cell: its picture, drop area and locked panel with the unlock
// buttons. No window creates it and it has no behaviour of its own.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/StorageGridComponent.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESStorageGridViewComponent;

class ESStorageGrid final : public Entity, public IDestroy {
    KIV_ENTITY(ESStorageGrid)
public:
    using ViewComponent = ESStorageGridViewComponent;
    Ref<StorageGrid> data; // the cell shown
    Ref<Entity> esItem;    // the part widget shown in it; nothing sets one
};

#define ESStorageGridViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_GridIconImage, "GridBg/E_GridIcon") \
    X(EG, Platform::RectTransform, EG_Drop, "EG_Drop") \
    X(EG, Platform::RectTransform, EG_NotUnlockGrid, "EG_NotUnlockGrid") \
    X(E, Platform::Image, E_LockIconImage, "EG_NotUnlockGrid/E_LockIcon") \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "EG_NotUnlockGrid/ES_MoneyBtn") \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "EG_NotUnlockGrid/ES_MoneyGrayBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "EG_NotUnlockGrid/ES_AdGetBtn")
class ESStorageGridViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStorageGridViewComponent)
    KIV_VIEW_ELEMENTS(ESStorageGridViewComponent_ELEMENTS)
};

class ESStorageGridSystem {
public:
    static ESStorageGridViewComponent* View(ESStorageGrid& self) { return self.GetComponent<ESStorageGridViewComponent>(); }
    KIV_WIDGET_IDLE_EVENTS(ESStorageGrid)

    class ESStorageGridDestroySystem final : public DestroySystem<ESStorageGrid> {
    protected:
        void Destroy(ESStorageGrid& self) override {
            self.data = nullptr;
            self.esItem = nullptr;
        }
    };
};

} // namespace Quarvel
