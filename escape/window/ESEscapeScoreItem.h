#pragma once
// One counter of the chase result: a score, and its race coins or money, each counting up.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Tween.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESEscapeScoreItemViewComponent;

class ESEscapeScoreItem final : public Entity {
    KIV_ENTITY(ESEscapeScoreItem)
public:
    using ViewComponent = ESEscapeScoreItemViewComponent;
    Platform::Tween tween;      // the race-coin or money count
    Platform::Tween scoreTween; // the score count
};

#define ESEscapeScoreItemViewComponent_ELEMENTS(X)     \
    X(E, Platform::Image, E_ICONImage, "E_ICON")       \
    X(E, Platform::TextLabel, E_NameText, "E_Name")    \
    X(E, Platform::TextLabel, E_ScoreText, "E_Score")  \
    X(E, Platform::TextLabel, E_SaiBiText, "E_SaiBi")
class ESEscapeScoreItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapeScoreItemViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapeScoreItemViewComponent_ELEMENTS)
};

class ESEscapeScoreItemSystem {
public:
    static ESEscapeScoreItemViewComponent* View(ESEscapeScoreItem& self) { return self.GetComponent<ESEscapeScoreItemViewComponent>(); }
    static void SetScoreText(ESEscapeScoreItem& self, double value);
    // "+" and the abbreviated amount, in the race-coin or the money format.
    static void SetSaiBiText(ESEscapeScoreItem& self, double value);
    static void SetMoneyText(ESEscapeScoreItem& self, double value);
    // Each counts up (out-quad) and completes after the duration on the unscaled clock; a newer
    // count of the same label kills the running one.
    static KivTask<> SaiBiCountTo(Ref<ESEscapeScoreItem> self, int32_t from, int32_t to, float duration);
    static KivTask<> MoneyCountTo(Ref<ESEscapeScoreItem> self, double from, double to, float duration);
    static KivTask<> ScoreCountTo(Ref<ESEscapeScoreItem> self, int32_t from, int32_t to, float duration);
    // Where flights to and from its race coins or money start and end.
    static Platform::Vec3 SaiBiPosition(ESEscapeScoreItem& self);
    KIV_WIDGET_IDLE_EVENTS(ESEscapeScoreItem)
};

} // namespace Quarvel
