/*
 * Presents a tab with a selected and an unselected look, and leaves the choice of tab to the host.
 * A click on the unselected look runs the host's callback; the host then calls SetActive on the
 * tabs concerned, since a tab knows nothing of its neighbours and does not select itself.
 */
#pragma once
// A page tab of the refit window; the root's animation switches its two looks by "IsOn".
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/UIAnimator.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESTabsToggleViewComponent;

class ESTabsToggle final : public Entity {
    KIV_ENTITY(ESTabsToggle)
public:
    using ViewComponent = ESTabsToggleViewComponent;
};

// The empty path binds the animator on the widget's root node; the other paths start below it.
#define ESTabsToggleViewComponent_ELEMENTS(X) \
    X(E, Platform::UIAnimator, RootAnimator, "") \
    X(E, Platform::Button, E_NoSelectButton, "E_NoSelect") \
    X(E, Platform::Image, E_NoSelectIconImage, "E_NoSelect/E_NoSelectIcon") \
    X(E, Platform::Image, E_SelectImage, "E_Select") \
    X(E, Platform::Image, E_SelectIconImage, "E_Select/E_SelectIcon") \
    X(E, Platform::TextLabel, E_SelectTextText, "E_Select/E_SelectText")
class ESTabsToggleViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTabsToggleViewComponent)
    KIV_VIEW_ELEMENTS(ESTabsToggleViewComponent_ELEMENTS)
};

class ESTabsToggleSystem {
public:
    // Has to match the name of the bool parameter in the animator.
    static constexpr const char* IsOn = "IsOn";
    static ESTabsToggleViewComponent* View(ESTabsToggle& self) { return self.GetComponent<ESTabsToggleViewComponent>(); }
    // The listener sits on the unselected look's button, so the selected look has no click handler
    // from here.
    static void AddListener(ESTabsToggle& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_NoSelectButton(), std::move(callback));
    }
    static void SetActive(ESTabsToggle& self, bool active) {
        auto* view = View(self);
        // The animator and the image are checked separately, so either one works without the
        // other.
        if (view != nullptr && view->RootAnimator() != nullptr) view->RootAnimator()->SetBool(IsOn, active);
        // What the "On" clip does to the looks, for a host whose animator plays no clips.
        if (view != nullptr && view->E_SelectImage() != nullptr) view->E_SelectImage()->GetNode().SetActive(active);
    }
    KIV_WIDGET_IDLE_EVENTS(ESTabsToggle)
};

} // namespace Quarvel
