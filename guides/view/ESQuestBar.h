#pragma once
// The main screen's quest bar: the current quest's text and progress, its reward, and once the
// target is reached the claim button with its highlight and stars (and the guide finger until
// the player has claimed a first quest). Hidden while there is no current quest.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "guides/Quest.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESProgressBar.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESQuestBarViewComponent;

// Made by the main screen on its node; the view comes with it.
class ESQuestBar final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESQuestBar)

public:
    using ViewComponent = ESQuestBarViewComponent;
    Platform::Handle<Platform::Node> uiTransform; // the main screen's node, the view's root
    WeakRef<Quest> quest;                         // the quest last shown; empty until one was found
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    uint32_t refreshes = 0; // a refresh that resumes after a newer one began stops there
};

#define ESQuestBarViewComponent_ELEMENTS(X)                                          \
    X(E, Platform::Image, E_TitleBgImage, "LeffTop/E_TitleBg")                       \
    X(E, Platform::TextLabel, E_TitleTextText, "LeffTop/E_TitleText")                \
    X(ES, ::Quarvel::ESProgressBar, ESProgressBar, "ES_ProgressBar")                 \
    X(E, Platform::Image, E_FinishBgImage, "E_FinishBg")                             \
    X(E, Platform::Image, E_RewardGridImage, "E_RewardGrid")                         \
    X(E, Platform::Image, E_RewardIconImage, "E_RewardGrid/E_RewardIcon")            \
    X(ES, ::Quarvel::ESTextWithShadow, ESRewardNum, "E_RewardGrid/ES_RewardNum")     \
    X(ES, ::Quarvel::ESTextWithShadow, ESQuestDesc, "ES_QuestDesc")                  \
    X(E, Platform::Image, E_QuestIconImage, "E_QuestIcon")                           \
    X(E, Platform::Button, E_ButtonButton, "E_Button")                               \
    X(E, Platform::Image, E_ButtonImage, "E_Button")                                 \
    X(EG, Platform::RectTransform, EG_Guide, "EG_Guide")                             \
    X(EG, Platform::RectTransform, EG_XingXing, "EG_XingXing")
class ESQuestBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESQuestBarViewComponent)
    KIV_VIEW_ELEMENTS(ESQuestBarViewComponent_ELEMENTS)
};

class ESQuestBarSystem {
public:
    static constexpr int FlyIcons = 5;

    static ESQuestBarViewComponent* View(ESQuestBar& self) { return self.GetComponent<ESQuestBarViewComponent>(); }
    // The claim button claims the bar's quest.
    static void RegisterUIEvent(ESQuestBar& self);
    static void ShowWindow(ESQuestBar& self, Entity* contextData);
    // The current quest whole: its reward's picture and amount, then its progress; or the bar hides.
    static KivTask<> Refresh(Ref<ESQuestBar> self);
    // The fill (the claimable state follows when it ends) and the description.
    static void RefreshCount(ESQuestBar& self);
    // Claimable: the highlight, the stars and the button in place of the progress bar.
    static void RefreshProgress(ESQuestBar& self);
    // The finger on a claimable quest until a first claim.
    static KivTask<> RefreshGuide(Ref<ESQuestBar> self);
    static void ClickFinish(ESQuestBar& self);
    // After a claim (paid already): the icons fly for money and gems, then the next quest shows.
    static void OnFinish(ESQuestBar& self, const Quest& quest);
    // The bar's quest while it lives.
    static Quest* GetQuest(const ESQuestBar& self) { return self.quest.Get(); }

    class ESQuestBarAwakeSystem final : public AwakeSystem<ESQuestBar, Platform::Node*> {
    protected:
        void Awake(ESQuestBar& self, Platform::Node* node) override {
            self.uiTransform = node;
            self.AddComponent<ESQuestBarViewComponent>(node);
        }
    };
};

} // namespace Quarvel
