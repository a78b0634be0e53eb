#pragma once
// The main screen's race button: shown once the race gate is open, it counts down to the end of
// the shortest stage cool-down while no stage can be raced, carries the chase's dot, guides a new
// player with a finger and takes the player to the chapter map.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "stages/ChapterComponent.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESSelectStageBtnViewComponent;

class ESSelectStageBtn final : public Entity, public IAwake<Platform::Node*>, public IUpdate {
    KIV_ENTITY(ESSelectStageBtn)

public:
    using ViewComponent = ESSelectStageBtnViewComponent;
    Platform::Handle<Platform::Node> uiTransform;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    Ref<ChapterComponent> data;
    int64_t shownRestSeconds = -1; // the whole seconds the countdown shows, so a frame writes only on change
};

#define ESSelectStageBtnViewComponent_ELEMENTS(X)                                  \
    X(E, Platform::Button, E_RacingBtnButton, "E_RacingBtn")                       \
    X(E, Platform::Image, E_RacingBtnImage, "E_RacingBtn")                         \
    X(E, Platform::TextLabel, E_TimeText, "E_Time")                                \
    X(E, Platform::Image, E_EscapeRedDotImage, "E_RacingBtn/E_EscapeRedDot")       \
    X(EG, Platform::RectTransform, EG_RaceGuidePos, "EG_RaceGuidePos")             \
    X(E, Platform::TextLabel, E_Text2Text, "E_RacingBtn/E_Text2")                  \
    X(E, Platform::TextLabel, E_Text2_1Text, "E_RacingBtn/E_Text2_1")              \
    X(E, Platform::TextLabel, E_Text3Text, "E_RacingBtn/E_Text3")                  \
    X(E, Platform::TextLabel, E_Text3_1Text, "E_RacingBtn/E_Text3_1")
class ESSelectStageBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSelectStageBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESSelectStageBtnViewComponent_ELEMENTS)
};

class ESSelectStageBtnSystem {
public:
    static ESSelectStageBtnViewComponent* View(ESSelectStageBtn& self) { return self.GetComponent<ESSelectStageBtnViewComponent>(); }
    static void RegisterUIEvent(ESSelectStageBtn& self);
    // Takes the current scene's chapter component; the context is not read.
    static KivTask<> ShowWindowAsync(ESSelectStageBtn& self, Entity* context);
    static void Refresh(ESSelectStageBtn& self);
    static KivTask<> RefreshGuild(Ref<ESSelectStageBtn> self);
    static void OnRace(ESSelectStageBtn& self);
    // From the idle world to the chapter map behind the guarded switch; false, back in the world, after a failure.
    static KivTask<bool> EnterStage(Ref<ESSelectStageBtn> self);
    static void RefreshTimeText(ESSelectStageBtn& self);

    class ESSelectStageBtnAwakeSystem final : public AwakeSystem<ESSelectStageBtn, Platform::Node*> {
    protected:
        void Awake(ESSelectStageBtn& self, Platform::Node* node) override;
    };
    class ESSelectStageBtnUpdateSystem final : public UpdateSystem<ESSelectStageBtn> {
    protected:
        void Update(ESSelectStageBtn& self) override { RefreshTimeText(self); }
    };
};

} // namespace Quarvel
