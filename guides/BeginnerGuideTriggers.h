#pragma once
// What starts a waiting beginner guide and tests its running step, on the dynamic bus: only the
// guide waiting to start and the step running listen there. The guide's handler for an event is
// registered before the step's, so a step the guide starts is tested by the same event. Five of
// the step's triggers also run the dialog guide's test.
#include "cars/EquipmentEvents.h"
#include "core/DynamicEvent.h"
#include "guides/BeginnerGuide.h"
#include "guides/BeginnerGuideStep.h"
#include "merge/MergeEvents.h"
#include "ui/window/UIWindowEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class TypeRegistry;

class DynamicShowWindowEventBeginnerGuideCheck final : public ADynamicEvent<BeginnerGuide, ShowWindowEvent> {
protected:
    KivTask<> Run(BeginnerGuide& self, ShowWindowEvent a) override;
};

class DynamicHideWindowEventBeginnerGuideCheck final : public ADynamicEvent<BeginnerGuide, HideWindowEvent> {
protected:
    KivTask<> Run(BeginnerGuide& self, HideWindowEvent a) override;
};

class DynamicShowWindowEventBeginnerGuideStepCheck final : public ADynamicEvent<BeginnerGuideStep, ShowWindowEvent> {
protected:
    KivTask<> Run(BeginnerGuideStep& self, ShowWindowEvent a) override;
};

class DynamicHideWindowEventBeginnerGuideStepCheck final : public ADynamicEvent<BeginnerGuideStep, HideWindowEvent> {
protected:
    KivTask<> Run(BeginnerGuideStep& self, HideWindowEvent a) override;
};

// The step's test, then the dialog guide's, whatever the step's gave.
template <class E>
class DynamicStepAndDialogCheck : public ADynamicEvent<BeginnerGuideStep, E> {
protected:
    KivTask<> Run(BeginnerGuideStep& self, E) override;
};

class DynamicDrawItemEventBeginnerGuideStepCheck final : public DynamicStepAndDialogCheck<DrawItemEvent> {};
class DynamicEquipmentSlotItemAddItemEventBeginnerGuideStepCheck final
    : public DynamicStepAndDialogCheck<EquipmentSlotItemAddItemEvent> {};
class DynamicIdleInComeLevelUpEventBeginnerGuideStepCheck final : public DynamicStepAndDialogCheck<IdleInComeLevelUpEvent> {};
class DynamicIdleOnTapEventBeginnerGuideStepCheck final : public DynamicStepAndDialogCheck<IdleOnTapEvent> {};
class DynamicNewMergeItemEventBeginnerGuideStepCheck final : public DynamicStepAndDialogCheck<NewMergeItemEvent> {};

// The nine, for every scene type, in their order.
void RegisterBeginnerGuideTriggers(TypeRegistry& r);

} // namespace Quarvel
