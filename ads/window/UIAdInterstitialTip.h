#pragma once
// The warning before an interstitial: a bar that empties and a count of whole seconds. Its opening
// is the whole countdown, so whoever awaits the show resumes when the countdown is over.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>

namespace Quarvel {

class UIAdInterstitialTipViewComponent;

class UIAdInterstitialTip final : public Entity {
    KIV_ENTITY(UIAdInterstitialTip)
public:
    using ViewComponent = UIAdInterstitialTipViewComponent;
};

#define UIAdInterstitialTipViewComponent_ELEMENTS(X)                                        \
    X(E, Platform::Image, E_ProgressBgImage, "E_AdInterstitialTip/E_ProgressBg")          \
    X(E, Platform::Image, E_ProgressImage, "E_AdInterstitialTip/E_Progress")              \
    X(E, Platform::TextLabel, E_CountdownText, "E_AdInterstitialTip/E_Countdown")
class UIAdInterstitialTipViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIAdInterstitialTipViewComponent)
    KIV_VIEW_ELEMENTS(UIAdInterstitialTipViewComponent_ELEMENTS)
};

class UIAdInterstitialTipSystem {
public:
    static UIAdInterstitialTipViewComponent* View(UIAdInterstitialTip& self) {
        return self.GetComponent<UIAdInterstitialTipViewComponent>();
    }
    // The tip's length in ms: the interstitial view's, else the table's.
    static int32_t Duration();
    // The countdown: the bar from full to empty and the seconds down to 0, then a wait of the whole
    // length on the unscaled clock.
    static KivTask<> ShowTip(Ref<UIAdInterstitialTip> self);
};

class UIAdInterstitialTipEventHandler final
    : public UIWindowEventHandler<UIAdInterstitialTip, UIAdInterstitialTipViewComponent, UIWindowType::Normal, nullptr,
                                  &UIAdInterstitialTipSystem::ShowTip> {};

} // namespace Quarvel
