/*
 * Turns events from the dynamic bus into tests of a waiting guide or a running step. The window
 * handlers pass on only certain window types, while the shared template tests on every event of
 * its type and then runs the dialog guide's check too. The handlers wait for nothing and drop the
 * step test's result, because a met condition is reported through the step's wait.
 */
#include "guides/BeginnerGuideTriggers.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/TypeRegistry.h"
#include "guides/GuideComponent.h"
#include "merge/window/UIMerge.h"
#include "merge/window/UIMergeNewLevel.h"
#include "stages/window/UIStageSelect.h"

namespace Quarvel {

namespace {

// An empty reference gives false. The id is compared with W's own type object, so a window of
// another type does not match.
template <class W>
bool Is(const Ref<UIWindow>& window) {
    return window && window->WindowId == &W::StaticType();
}

// Goes from the step to the client scene, its current scene and the dialog guide there; if one of
// them is missing, nothing is checked.
void DialogCheck(const BeginnerGuideStep& step) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(step);
    EntityScene* current = client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*client) : nullptr;
    if (auto* guide = current != nullptr ? current->GetComponent<GuideComponent>() : nullptr) GuideComponentSystem::Check(*guide);
}

} // namespace

KivTask<> DynamicShowWindowEventBeginnerGuideCheck::Run(BeginnerGuide& self, ShowWindowEvent a) {
    // Showings of other windows are ignored, so the guide's handler is not asked on each popup.
    if (Is<UIMerge>(a.data)) BeginnerGuideSystem::Check(self);
    co_return;
}

KivTask<> DynamicHideWindowEventBeginnerGuideCheck::Run(BeginnerGuide& self, HideWindowEvent a) {
    if (Is<UIMergeNewLevel>(a.data)) BeginnerGuideSystem::Check(self);
    co_return;
}

KivTask<> DynamicShowWindowEventBeginnerGuideStepCheck::Run(BeginnerGuideStep& self, ShowWindowEvent a) {
    // The step accepts the stage selection as well as the merge window; which of them meets the
    // condition is up to its handler.
    if (Is<UIMerge>(a.data) || Is<UIStageSelect>(a.data)) BeginnerGuideStepSystem::Check(self);
    co_return;
}

KivTask<> DynamicHideWindowEventBeginnerGuideStepCheck::Run(BeginnerGuideStep& self, HideWindowEvent a) {
    if (Is<UIMergeNewLevel>(a.data)) BeginnerGuideStepSystem::Check(self);
    co_return;
}

template <class E>
KivTask<> DynamicStepAndDialogCheck<E>::Run(BeginnerGuideStep& self, E) {
    BeginnerGuideStepSystem::Check(self);
    // The test can wake the step's body, and what follows may dispose the step; DialogCheck needs
    // a live one to find the client scene.
    if (!self.IsDisposed()) DialogCheck(self);
    co_return;
}

// A new trigger class has no effect until it is added here, and one for the guide must come before
// the step's for the same event.
void RegisterBeginnerGuideTriggers(TypeRegistry& r) {
    r.DynamicEvent<DynamicShowWindowEventBeginnerGuideCheck>(SceneType::All);
    r.DynamicEvent<DynamicHideWindowEventBeginnerGuideCheck>(SceneType::All);
    r.DynamicEvent<DynamicShowWindowEventBeginnerGuideStepCheck>(SceneType::All);
    r.DynamicEvent<DynamicHideWindowEventBeginnerGuideStepCheck>(SceneType::All);
    r.DynamicEvent<DynamicDrawItemEventBeginnerGuideStepCheck>(SceneType::All);
    r.DynamicEvent<DynamicEquipmentSlotItemAddItemEventBeginnerGuideStepCheck>(SceneType::All);
    r.DynamicEvent<DynamicIdleInComeLevelUpEventBeginnerGuideStepCheck>(SceneType::All);
    r.DynamicEvent<DynamicIdleOnTapEventBeginnerGuideStepCheck>(SceneType::All);
    r.DynamicEvent<DynamicNewMergeItemEventBeginnerGuideStepCheck>(SceneType::All);
}

} // namespace Quarvel
