/*
 * Declares the window that shows a chapter's stage card, with its view, its logic and its hook for
 * ended cool-downs. The window entity has no fields of its own: the logic reaches the card through
 * the view component, and the event handler ties registration and showing to the window type.
 */
#pragma once
// The stage window: one chapter's stage card and a close button.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "stages/StageEvents.h"
#include "stages/view/ESStageItem.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

// Declared early because UIStage names it as its view type before the class is defined.
class UIStageViewComponent;

class UIStage final : public Entity {
    KIV_ENTITY(UIStage)
public:
    using ViewComponent = UIStageViewComponent;
};

// Each entry gives a kind, a type, a name and a node path. The name becomes the accessor on the
// view, as in view->ESStageItem().
#define UIStageViewComponent_ELEMENTS(X)                                        \
    X(ES, ::Quarvel::ESStageItem, ESStageItem, "Panel/ES_StageItem")            \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")               \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                          \
    X(ES, ::Quarvel::ESTextWithShadow, ESTitleText, "Panel/ES_TitleText")
class UIStageViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIStageViewComponent)
    KIV_VIEW_ELEMENTS(UIStageViewComponent_ELEMENTS)
};

class UIStageSystem {
public:
    // Null when the window has no view component, which callers check for.
    static UIStageViewComponent* View(UIStage& self) { return self.GetComponent<UIStageViewComponent>(); }
    static ESStageItem* Card(UIStage& self);
    static void RegisterUIEvent(UIStage& self);
    static KivTask<> ShowWindowAsync(Ref<UIStage> self, Entity* context);
    static void OnClose(UIStage& self);
    // The created stage window of the entity's client scene, shown or not, or null.
    static UIStage* Find(const Entity& anyEntity);
};

// No hide callback is passed, so OnClose itself clears the card's shown flag.
class UIStageEventHandler final : public UIWindowEventHandler<UIStage, UIStageViewComponent, UIWindowType::Normal,
                                                              &UIStageSystem::RegisterUIEvent, &UIStageSystem::ShowWindowAsync> {};

// A stage's cool-down ended: the card shows Go again.
class StageCoolDownFinishEventUIStageRefresh final : public AEvent<StageCoolDownFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StageCoolDownFinishEvent a) override;
};

} // namespace Quarvel
