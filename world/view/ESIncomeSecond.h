/*
 * Declares an income counter as an entity that holds the state, a view that holds its one text
 * label, and a system class of static methods that work on both. The tween and the value it has
 * reached live in the entity, so they last from one frame's update to the next.
 */
#pragma once
// The money-per-second counter of the income label: rolls to each new income in half a second.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Tween.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

// Declared ahead because the entity's ViewComponent alias names it before its definition below.
class ESIncomeSecondViewComponent;

class ESIncomeSecond final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(ESIncomeSecond)
public:
    using ViewComponent = ESIncomeSecondViewComponent;
    double preMoney = 0;
    // Kept as a member because a roll lasts longer than the call that starts it.
    Platform::Tween tween;
    double shown = 0; // the roll's current value
};

#define ESIncomeSecondViewComponent_ELEMENTS(X) X(E, Platform::TextLabel, E_IncomeTextText, "E_IncomeText")
class ESIncomeSecondViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESIncomeSecondViewComponent)
    KIV_VIEW_ELEMENTS(ESIncomeSecondViewComponent_ELEMENTS)
};

class ESIncomeSecondSystem {
public:
    static ESIncomeSecondViewComponent* View(ESIncomeSecond& self) { return self.GetComponent<ESIncomeSecondViewComponent>(); }
    // Empty because the view has just a text label and nothing to tap.
    static void RegisterUIEvent(ESIncomeSecond&) {}
    static KivTask<> ShowWindowAsync(ESIncomeSecond& self, Entity* context);
    static KivTask<> DoCounter(ESIncomeSecond& self);
    static void ShowValue(ESIncomeSecond& self, double value);

    class UIRestUpdateSystem final : public UpdateSystem<ESIncomeSecond> {
    protected:
        void Update(ESIncomeSecond& self) override;
    };
    class ESIncomeSecondDestroySystem final : public DestroySystem<ESIncomeSecond> {
    protected:
        void Destroy(ESIncomeSecond& self) override;
    };
};

} // namespace Quarvel
