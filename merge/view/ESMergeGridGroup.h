/*
 * Ties one cell group to a view with two faces, one for a price that can be paid and one for a
 * price that cannot. Refresh reads the group through data and sets visibility, face and amount; a
 * tap on the money face goes to OnMoney, which asks the board to unlock. The grey face gets no
 * listener.
 */
#pragma once
// The buy button of the next locked cell group.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeGridGroup.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESMergeGridGroupViewComponent;

class ESMergeGridGroup final : public Entity, public IDestroy {
    KIV_ENTITY(ESMergeGridGroup)

public:
    using ViewComponent = ESMergeGridGroupViewComponent;

    // Must be set before Refresh has any effect: with a null group it returns without touching the
    // view.
    Ref<MergeGridGroup> data;
};

#define ESMergeGridGroupViewComponent_ELEMENTS(X)                        \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "ES_MoneyBtn")              \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "ES_MoneyGrayBtn")
class ESMergeGridGroupViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESMergeGridGroupViewComponent)
    KIV_VIEW_ELEMENTS(ESMergeGridGroupViewComponent_ELEMENTS)
};

class ESMergeGridGroupSystem {
public:
    static ESMergeGridGroupViewComponent* View(ESMergeGridGroup& self) { return self.GetComponent<ESMergeGridGroupViewComponent>(); }
    static void RegisterUIEvent(ESMergeGridGroup& self);
    static KivTask<> ShowWindowAsync(ESMergeGridGroup& self, Entity* context);
    static void Refresh(ESMergeGridGroup& self);
    static void OnMoney(ESMergeGridGroup& self);

    class ESMergeGridGroupDestroySystem final : public DestroySystem<ESMergeGridGroup> {
    protected:
        // Lets go of the group, so a disposed widget no longer refers to it.
        void Destroy(ESMergeGridGroup& self) override { self.data = nullptr; }
    };
};

} // namespace Quarvel
