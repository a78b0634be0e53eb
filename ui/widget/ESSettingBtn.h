#pragma once
// The settings button of the currency bar. The bar binds the button to its own handler; this
// widget's handler is the one for any other host.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESSettingBtnViewComponent;

class ESSettingBtn final : public Entity {
    KIV_ENTITY(ESSettingBtn)
public:
    using ViewComponent = ESSettingBtnViewComponent;
};

#define ESSettingBtnViewComponent_ELEMENTS(X)                             \
    X(E, Platform::Button, E_SettingButtonButton, "E_SettingButton")      \
    X(E, Platform::TextLabel, E_TextText, "E_SettingButton/E_Text")
class ESSettingBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSettingBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESSettingBtnViewComponent_ELEMENTS)
};

class ESSettingBtnSystem {
public:
    static ESSettingBtnViewComponent* View(ESSettingBtn& self) { return self.GetComponent<ESSettingBtnViewComponent>(); }
    static void RegisterUIEvent(ESSettingBtn& self);
    // Nothing during a drag; else the settings window opens, then the vibration and the sound.
    static void OnSetting(ESSettingBtn& self);
};

} // namespace Quarvel
