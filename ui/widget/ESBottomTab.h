#pragma once
// One tab of the bottom sheet: a toggle on its root with a selected and an unselected look and a
// lock overlay while its feature is closed.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESBottomTabViewComponent;

class ESBottomTab final : public Entity {
    KIV_ENTITY(ESBottomTab)
public:
    using ViewComponent = ESBottomTabViewComponent;
};

#define ESBottomTabViewComponent_ELEMENTS(X) \
    X(E, Platform::Toggle, RootToggle, "") \
    X(E, Platform::Image, E_NoSelectImage, "E_NoSelect") \
    X(E, Platform::Image, E_NoSelectIconImage, "E_NoSelect/E_NoSelectIcon") \
    X(E, Platform::TextLabel, E_ItemTextText, "E_NoSelect/E_ItemText") \
    X(E, Platform::Image, E_SelectImage, "E_Select") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "E_Select/ES_SelectText") \
    X(EG, Platform::RectTransform, EG_LockGroup, "EG_Lock") \
    X(E, Platform::Image, E_LockBgImage, "EG_Lock/E_LockBg") \
    X(E, Platform::Image, E_LockIconImage, "EG_Lock/E_LockIcon") \
    X(E, Platform::TextLabel, E_LockTextText, "EG_Lock/E_LockText")
class ESBottomTabViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESBottomTabViewComponent)
    KIV_VIEW_ELEMENTS(ESBottomTabViewComponent_ELEMENTS)
};

class ESBottomTabSystem {
public:
    static ESBottomTabViewComponent* View(ESBottomTab& self) { return self.GetComponent<ESBottomTabViewComponent>(); }
    // Added to the toggle's value-changed notification, beside the others.
    static void AddListener(ESBottomTab& self, ESWidgetHelper::ToggleCallback callback);
    static void SetLockActive(ESBottomTab& self, bool active);
    // The look follows the toggle; only an unselected tab whose feature is open can be clicked.
    static void Refresh(ESBottomTab& self, bool interactable);
    KIV_WIDGET_IDLE_REGISTER(ESBottomTab)
    static KivTask<> ShowWindowAsync(ESBottomTab& self, Entity* context);
};

} // namespace Quarvel
