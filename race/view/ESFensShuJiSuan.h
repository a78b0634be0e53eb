#pragma once
// One score line of the race result: caption, count or time, and value; it counts up to a new
// value when a slot bonus lands on it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Tween.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class ESFensShuJiSuanViewComponent;

class ESFensShuJiSuan final : public Entity {
    KIV_ENTITY(ESFensShuJiSuan)
public:
    using ViewComponent = ESFensShuJiSuanViewComponent;
    Platform::Tween tween; // the running count-up
};

#define ESFensShuJiSuanViewComponent_ELEMENTS(X)              \
    X(E, Platform::Image, E_ICONImage, "E_ICON")              \
    X(E, Platform::TextLabel, E_NameText, "E_Name")           \
    X(E, Platform::TextLabel, E_FrequencyText, "E_Frequency") \
    X(E, Platform::TextLabel, E_ScoreText, "E_Score")
class ESFensShuJiSuanViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESFensShuJiSuanViewComponent)
    KIV_VIEW_ELEMENTS(ESFensShuJiSuanViewComponent_ELEMENTS)
};

class ESFensShuJiSuanSystem {
public:
    static ESFensShuJiSuanViewComponent* View(ESFensShuJiSuan& self) { return self.GetComponent<ESFensShuJiSuanViewComponent>(); }
    // Caption and "x3" shown; the score in the score format.
    static void SetIconText(ESFensShuJiSuan& self, int32_t count, double score);
    // Caption and "0.350s" shown.
    static void SetIconText(ESFensShuJiSuan& self, float seconds, double score);
    // Caption and count hidden; the bare value.
    static void SetText(ESFensShuJiSuan& self, double value);
    // The money value, abbreviated.
    static void SetMoney(ESFensShuJiSuan& self, double money);
    // Counts the shown integer up and completes after the duration on the unscaled clock.
    static KivTask<> CountTo(Ref<ESFensShuJiSuan> self, int32_t from, int32_t to, float duration);
    // The same for money, abbreviated on every step (out-quad); a newer count kills this one.
    static KivTask<> CountTo(Ref<ESFensShuJiSuan> self, double from, double to, float duration);
    static Platform::Vec3 ScorePosition(ESFensShuJiSuan& self);
    KIV_WIDGET_IDLE_EVENTS(ESFensShuJiSuan)
};

} // namespace Quarvel
