#pragma once
// The dialog's tap bar: every tap on the world shows two taps' worth at once, then one drains each
// TapReduceTime seconds. Green turns to orange and red as it fills; past 60 % it moves the dialog
// guide on (once a run), full it marks the speed-up as learnt, tells the running beginner step,
// drains, fades and hides for good.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Tween.h"
#include "ui/window/UIViewComponent.h"

#include <array>
#include <cstdint>
#include <string>

namespace Quarvel {

class ESTapProgressViewComponent;

class ESTapProgress final : public Entity, public IUpdate {
    KIV_ENTITY(ESTapProgress)
public:
    using ViewComponent = ESTapProgressViewComponent;

    bool isMax = false;
    bool isShow = false;
    bool hasOrange = false;
    float progress = 0; // the taps shown
    int32_t count = 0;  // the taps counted
    float timer = 0;    // seconds until one tap drains
    Platform::Tween tween;
    Platform::Handle<Platform::AlphaGroup> canvasGroup;
    std::array<Platform::Color, 3> colors{};

    // TbGuideConfig.TapMaxCount.
    int32_t MaxValue() const;
};

#define ESTapProgressViewComponent_ELEMENTS(X)                                           \
    X(EG, Platform::RectTransform, EG_Progress, "EG_Progress")                           \
    X(E, Platform::Image, E_ColorProgressImage, "EG_Progress/E_ColorProgress")           \
    X(E, Platform::Image, E_LeftIconImage, "E_LeftIcon")                                 \
    X(E, Platform::Image, E_LeftIcon2Image, "E_LeftIcon/E_LeftIcon2")
class ESTapProgressViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTapProgressViewComponent)
    KIV_VIEW_ELEMENTS(ESTapProgressViewComponent_ELEMENTS)
};

class ESTapProgressSystem {
public:
    static ESTapProgressViewComponent* View(ESTapProgress& self) { return self.GetComponent<ESTapProgressViewComponent>(); }
    static KivTask<> ShowWindowAsync(ESTapProgress& self);
    // The colour of an HTML colour text; opaque white when it does not parse.
    static Platform::Color ParseColor(const std::string& hex);
    // Nothing while shown; else shows or hides the widget.
    static void SetActive(ESTapProgress& self, bool active);
    static void OnTap(ESTapProgress& self);
    static void ResetTimer(ESTapProgress& self);
    static void UpdateProgress(ESTapProgress& self, float duration);
    static void OnOrange(ESTapProgress& self);
    static KivTask<> Max(Ref<ESTapProgress> self);
    // The fill's colour at fill ratio r: green to 0.4, towards orange to 0.6, towards red to 0.8.
    static Platform::Color ColorAt(const ESTapProgress& self, double r);
    // One frame of `deltaSeconds`.
    static void Tick(ESTapProgress& self, float deltaSeconds);
    // The colour the blend at fill ratio r lies nearest: "green", "orange" or "red".
    static const char* ColourName(double r);
    // "tap bar 65% (orange)" while shown, else empty.
    static std::string Describe(ESTapProgress& self);

    class ESTapProgressUpdateSystem final : public UpdateSystem<ESTapProgress> {
    protected:
        void Update(ESTapProgress& self) override;
    };
};

} // namespace Quarvel
