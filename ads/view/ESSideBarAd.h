/*
 * Declares the widget, its view and the systems that drive them, plus three event handlers. Awake
 * gives the widget its node and view, RegisterUIEvent wires the button, and ShowWindowAsync binds
 * the boost. Binding draws nothing, so a Refresh has to follow it; from then on the update moves
 * the bar each frame, while the other parts change at a Refresh.
 */
#pragma once
// A side-bar boost button of the main screen, bound to one boost entry: hidden while the boost is
// locked or used up, without its button while cooling, with the advert or ticket mark of a paid
// take, and the count-down bar while the take runs.
#include "ads/SideBarAdComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "ui/widget/ESProgressBar.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESSideBarAdViewComponent;

// Holds no copy of the boost's state: whether it is free, cooling or running is asked of the bound
// entry each time.
class ESSideBarAd final : public Entity, public IAwake<Platform::Node*>, public IUpdate {
    KIV_ENTITY(ESSideBarAd)

public:
    using ViewComponent = ESSideBarAdViewComponent;
    // Empty until Awake; SetActive does nothing without it.
    Platform::Handle<Platform::Node> uiTransform;
    // Can be empty or point to a disposed entry; both count as unbound, and Refresh then hides the
    // widget.
    Ref<SideBarAd> data;
};

// Each row gives an element's type, accessor name and node path. The button and its image share
// one path, so switching the image's node off also hides the button with the icons and texts below
// it. The count-down has a path of its own beside it, which lets it show while the button is
// hidden.
#define ESSideBarAdViewComponent_ELEMENTS(X)                                                                     \
    X(E, Platform::Button, E_SideBarAdButtonButton, "E_SideBarAdButton")                                         \
    X(E, Platform::Image, E_SideBarAdButtonImage, "E_SideBarAdButton")                                           \
    X(E, Platform::Image, E_AdIconImage, "E_SideBarAdButton/E_AdIcon")                                           \
    X(E, Platform::Image, E_AdTicketIconImage, "E_SideBarAdButton/E_AdTicketIcon")                               \
    X(E, Platform::Image, E_IconImage, "E_SideBarAdButton/E_Icon")                                               \
    X(E, Platform::TextLabel, E_TextText, "E_SideBarAdButton/E_Text")                                            \
    X(E, Platform::TextLabel, E_Text_1Text, "E_SideBarAdButton/E_Text_1")                                        \
    X(EG, Platform::RectTransform, EG_SideBarCountDown, "EG_SideBarCountDown")                                   \
    X(E, Platform::Image, E_SideBarCountDownBgImage, "EG_SideBarCountDown/E_SideBarCountDownBg")                 \
    X(E, Platform::Image, E_UseIconImage, "EG_SideBarCountDown/E_SideBarCountDownBg/E_UseIcon")                  \
    X(E, Platform::TextLabel, E_Text_3Text, "EG_SideBarCountDown/E_SideBarCountDownBg/E_Text_3")                 \
    X(E, Platform::TextLabel, E_Text_4Text, "EG_SideBarCountDown/E_SideBarCountDownBg/E_Text_4")                 \
    X(ES, ::Quarvel::ESProgressBar, ESProgress, "EG_SideBarCountDown/ES_Progress")                               \
    X(EG, Platform::RectTransform, EG_GuidePos, "EG_GuidePos")
class ESSideBarAdViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSideBarAdViewComponent)
    KIV_VIEW_ELEMENTS(ESSideBarAdViewComponent_ELEMENTS)
};

class ESSideBarAdSystem {
public:
    // Null when Awake got no node, so callers check it.
    static ESSideBarAdViewComponent* View(ESSideBarAd& self) { return self.GetComponent<ESSideBarAdViewComponent>(); }
    static void RegisterUIEvent(ESSideBarAd& self);
    // Binds a boost entry; any other context changes nothing.
    static KivTask<> ShowWindowAsync(ESSideBarAd& self, Entity* context);
    // Takes a free use at once, otherwise goes through a rewarded advert and claims in its
    // callback.
    static void OnAd(ESSideBarAd& self);
    static void Refresh(ESSideBarAd& self);
    // Moves the progress bar; despite the name no text is written. Does nothing unless the take is
    // running.
    static void RefreshTimeText(ESSideBarAd& self);
    static void SetActive(ESSideBarAd& self, bool active);

    class ESSideBarAdAwakeSystem final : public AwakeSystem<ESSideBarAd, Platform::Node*> {
    protected:
        void Awake(ESSideBarAd& self, Platform::Node* node) override;
    };
    class ESSideBarAdUpdateSystem final : public UpdateSystem<ESSideBarAd> {
    protected:
        // Runs for hidden widgets too, and relies on the early return in RefreshTimeText to stay
        // cheap.
        void Update(ESSideBarAd& self) override { RefreshTimeText(self); }
    };
};

// The boosts' events refresh the main screen once it exists.
class SideBarAdActionStartEventUIMainRefresh final : public AEvent<SideBarAdActionStartEvent> {
protected:
    // The scene serves to find the main screen; the event's own data is not used, so the whole
    // screen is refreshed rather than one button.
    KivTask<> Run(EntityScene& scene, SideBarAdActionStartEvent a) override;
};
class SideBarAdActionStopEventUIMainRefresh final : public AEvent<SideBarAdActionStopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, SideBarAdActionStopEvent a) override;
};
class SideBarAdReappearFinishEventUIMainRefresh final : public AEvent<SideBarAdReappearFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, SideBarAdReappearFinishEvent a) override;
};

} // namespace Quarvel
