#pragma once
// A fill bar: a rising value glides, a falling one jumps.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESProgressBarViewComponent;

class ESProgressBar final : public Entity {
    KIV_ENTITY(ESProgressBar)
public:
    using ViewComponent = ESProgressBarViewComponent;
};

#define ESProgressBarViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_ProgressBgImage, "E_ProgressBg") \
    X(E, Platform::Image, E_ProgressImage, "E_ProgressBg/E_Progress")
class ESProgressBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESProgressBarViewComponent)
    KIV_VIEW_ELEMENTS(ESProgressBarViewComponent_ELEMENTS)
};

class ESProgressBarSystem {
public:
    static constexpr float GlideSeconds = 0.25f;
    static ESProgressBarViewComponent* View(ESProgressBar& self) { return self.GetComponent<ESProgressBarViewComponent>(); }
    static void SetFillAmount(ESProgressBar& self, float fill);
    // Stops a running glide where it stands; a higher target glides there and calls back at the
    // end, an equal or lower one is set and called back at once.
    static void SetFillAmountAnim(ESProgressBar& self, float target, ESWidgetHelper::Callback callback = nullptr);
    static void SetActive(ESProgressBar& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    KIV_WIDGET_IDLE_EVENTS(ESProgressBar)
};

} // namespace Quarvel
