#pragma once
// The chapter-map window: the venue card's time left and the way back to the idle world.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "stages/Chapter.h"
#include "stages/StageEvents.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTimeText.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>

namespace Quarvel {

class UIStageSelectViewComponent;

class UIStageSelect final : public Entity, public IUpdate {
    KIV_ENTITY(UIStageSelect)
public:
    using ViewComponent = UIStageSelectViewComponent;
    bool isShow = false;
    int64_t shownRestSeconds = -1; // the whole seconds the time shows, so a frame writes only on change
};

#define UIStageSelectViewComponent_ELEMENTS(X)                     \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn")        \
    X(ES, ::Quarvel::ESTimeText, ESTimeText, "Panel/ES_TimeText")
class UIStageSelectViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIStageSelectViewComponent)
    KIV_VIEW_ELEMENTS(UIStageSelectViewComponent_ELEMENTS)
};

class UIStageSelectSystem {
public:
    static UIStageSelectViewComponent* View(UIStageSelect& self) { return self.GetComponent<UIStageSelectViewComponent>(); }
    static void RegisterUIEvent(UIStageSelect& self);
    static KivTask<> ShowWindowAsync(Ref<UIStageSelect> self, Entity* context);
    static void Refresh(UIStageSelect& self);
    static void RefreshTimeText(UIStageSelect& self);
    static void OnHideWindow(UIStageSelect& self);
    static void OnClose(UIStageSelect& self);
    // Back to the idle world behind the guarded switch; false, back in it all the same, after a failure.
    static KivTask<bool> EnterDriftWorld(Ref<UIStageSelect> self);
    static void SetData(UIStageSelect& self, Chapter& chapter);
    static void Show(UIStageSelect& self, Chapter& chapter);
    // The created chapter-map window of the entity's client scene, shown or not, or null.
    static UIStageSelect* Find(const Entity& anyEntity);

    class UIStageSelectUpdateSystem final : public UpdateSystem<UIStageSelect> {
    protected:
        void Update(UIStageSelect& self) override;
    };
};

class UIStageSelectEventHandler final
    : public UIWindowEventHandler<UIStageSelect, UIStageSelectViewComponent, UIWindowType::Normal, &UIStageSelectSystem::RegisterUIEvent,
                                  &UIStageSelectSystem::ShowWindowAsync, &UIStageSelectSystem::OnHideWindow> {};

class StageCoolDownFinishEventUIStageSelectRefresh final : public AEvent<StageCoolDownFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, StageCoolDownFinishEvent a) override;
};
class VenueCardTimerStartEventUIStageSelectRefresh final : public AEvent<VenueCardTimerStartEvent> {
protected:
    KivTask<> Run(EntityScene& scene, VenueCardTimerStartEvent a) override;
};
class VenueCardTimerStopEventUIStageSelectRefresh final : public AEvent<VenueCardTimerStopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, VenueCardTimerStopEvent a) override;
};

} // namespace Quarvel
