#pragma once
// The stage card of the stage window: the chapter's current stage with its pictures, stars,
// progress, opponent, rewards and fuel cost, and Go (or, while the stage cools down, the advert
// button with the time left). Go pays the fuel once; a race entry that fails gives it back.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "stages/Stage.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESStageItemViewComponent;

class ESStageItem final : public Entity, public IUpdate {
    KIV_ENTITY(ESStageItem)
public:
    using ViewComponent = ESStageItemViewComponent;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    Ref<Stage> stage;
    bool isShow = false;
    bool isGo = false;
    int64_t shownRestSeconds = -1; // the whole seconds the advert caption shows, so a frame writes only on change
};

#define ESStageItemViewComponent_ELEMENTS(X)                                                                         \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "EG_Unlock/E_MapBg/ES_GetBtn")                                            \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "EG_Unlock/ES_AdGetBtn")                                              \
    X(E, Platform::Image, E_PhysicalStrengthImage, "EG_Unlock/E_MapBg/E_PhysicalStrength")                        \
    X(E, Platform::TextLabel, E_PhysicalValueText, "EG_Unlock/E_MapBg/E_PhysicalStrength/E_PhysicalValue")        \
    X(E, Platform::TextLabel, E_GasTextText, "EG_Unlock/E_GasText")                                               \
    X(ES, ::Quarvel::ESTextWithShadow, ESStageName, "EG_Unlock/E_MapBg/ES_StageName")                             \
    X(E, Platform::Image, E_MapImage, "EG_Unlock/E_MapBg/E_Map")                                                  \
    X(E, Platform::Image, E_WeatherIconImage, "EG_Unlock/E_MapBg/E_WeatherIcon")                                  \
    X(E, Platform::Image, E_MapBgImage, "EG_Unlock/E_MapBg")                                                      \
    X(EG, Platform::RectTransform, EG_Star, "EG_Unlock/E_MapBg/EG_Star")                                          \
    X(E, Platform::Image, E_LevelProgressBgImage, "EG_Unlock/E_MapBg/E_LevelProgressBg")                          \
    X(ES, ::Quarvel::ESTextWithShadow, ESSpeed, "EG_Unlock/E_MapBg/ES_Speed")                                     \
    X(ES, ::Quarvel::ESTextWithShadow, ESMoneyValue, "EG_Unlock/E_MapBg/EG_Reward/ES_MoneyValue")                 \
    X(ES, ::Quarvel::ESTextWithShadow, ESGemValue, "EG_Unlock/E_MapBg/EG_Reward/ES_GemValue")                     \
    X(ES, ::Quarvel::ESTextWithShadow, ESStageTypeNameNovice, "EG_Unlock/E_MapBg/ES_StageTypeNameNovice")         \
    X(ES, ::Quarvel::ESTextWithShadow, ESStageTypeNamePro, "EG_Unlock/E_MapBg/ES_StageTypeNamePro")               \
    X(ES, ::Quarvel::ESTextWithShadow, ESStageTypeNameElite, "EG_Unlock/E_MapBg/ES_StageTypeNameElite")           \
    X(ES, ::Quarvel::ESTextWithShadow, ESStageTypeNameInferno, "EG_Unlock/E_MapBg/ES_StageTypeNameInferno")       \
    X(EG, Platform::RectTransform, EG_Guild, "EG_Unlock/E_MapBg/EG_Guild")                                        \
    X(EG, Platform::RectTransform, EG_Unlock, "EG_Unlock")                                                        \
    X(ES, ::Quarvel::ESTextWithShadow, ESStarText, "EG_Unlock/E_MapBg/ES_StarText")                               \
    X(ES, ::Quarvel::ESTextWithShadow, ESAdvised, "EG_Unlock/E_MapBg/ES_Advised")                                 \
    X(ES, ::Quarvel::ESTextWithShadow, ESSpeed_1, "EG_Unlock/E_MapBg/ES_Speed_1")                                 \
    X(EG, Platform::RectTransform, EG_Reward, "EG_Unlock/E_MapBg/EG_Reward")                                      \
    X(E, Platform::Image, E_PhysicalIconImage, "EG_Unlock/E_MapBg/E_PhysicalStrength/E_PhysicalIcon")
class ESStageItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStageItemViewComponent)
    KIV_VIEW_ELEMENTS(ESStageItemViewComponent_ELEMENTS)
};

class ESStageItemSystem {
public:
    static constexpr int64_t GasTextMs = 500;
    static constexpr int AlwaysShownStars = 5;

    static ESStageItemViewComponent* View(ESStageItem& self) { return self.GetComponent<ESStageItemViewComponent>(); }
    static void RegisterUIEvent(ESStageItem& self);
    // Fills the card for a chapter; any other context leaves it as it is.
    static KivTask<> ShowWindowAsync(Ref<ESStageItem> self, Entity* context);
    static void Refresh(ESStageItem& self);
    static void RefreshTimeText(ESStageItem& self);
    static void RefreshGuide(ESStageItem& self);
    static KivTask<> OnGo(Ref<ESStageItem> self);
    // Into the race scene behind the guarded switch; false, back in the idle world, when a step failed.
    static KivTask<bool> EnterRace(Ref<ESStageItem> self);
    static void OnAd(ESStageItem& self);
    // Shown stars for an intensity: the first five always, one more per step.
    static bool StarShown(int index, int32_t intensity) { return index - AlwaysShownStars < intensity; }

    class ESStageItemUpdateSystem final : public UpdateSystem<ESStageItem> {
    protected:
        void Update(ESStageItem& self) override;
    };
};

} // namespace Quarvel
