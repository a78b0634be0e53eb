/*
 * Declares the settings window, its view's element table and the functions that connect the two.
 * The event handler at the end hands RegisterUIEvent and ShowWindowAsync to the window framework
 * as template arguments. The first attaches the listeners, the second brings the controls into
 * line with the stored switches at a show. The toggle handlers then write changes back to the same
 * SettingComponent, which Settings looks up afresh for each call.
 */
#pragma once
// The settings window: music, sound and vibration switches, saved at once. Its language button
// is hidden at every show.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

// A forward declaration is enough here, because the header only names a pointer to it.
class SettingComponent;

class UISetting final : public Entity {
    KIV_ENTITY(UISetting)
};

// Each row gives the element's kind, its type, the name of its getter and its path in the
// template. The path has to match the template's node names exactly, so renaming a node there
// means changing its row here.
#define UISettingViewComponent_ELEMENTS(X)                                                                              \
    X(E, Platform::Toggle, E_MusicSittingToggleToggle, "Panel/MiddleArea/E_MusicSittingToggle")                       \
    X(E, Platform::Toggle, E_SoundSittingToggleToggle, "Panel/MiddleArea/E_SoundSittingToggle")                       \
    X(E, Platform::Toggle, E_VibrationSittingToggleToggle, "Panel/MiddleArea/E_VibrationSittingToggle")               \
    X(E, Platform::TextLabel, E_MusicTextLabel, "Panel/MiddleArea/E_MusicSittingToggle/E_MusicText")                  \
    X(E, Platform::TextLabel, E_SoundTextLabel, "Panel/MiddleArea/E_SoundSittingToggle/E_SoundText")                  \
    X(E, Platform::TextLabel, E_VibrationTextLabel, "Panel/MiddleArea/E_VibrationSittingToggle/E_VibrationText")      \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")                                                     \
    X(ES, ::Quarvel::ESGetBtn, ESSwitchLanguageBtn, "Panel/ES_SwitchLanguageBtn")                                     \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                                                \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg")                                                   \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow")
class UISettingViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UISettingViewComponent)
    KIV_VIEW_ELEMENTS(UISettingViewComponent_ELEMENTS)
};

class UISettingSystem {
public:
    static UISettingViewComponent* View(UISetting& self) { return self.GetComponent<UISettingViewComponent>(); }
    static void RegisterUIEvent(UISetting& self);
    // Hides the language button, gives the close button this window and sets the toggles from the
    // switches, without notifying.
    static KivTask<> ShowWindowAsync(UISetting& self, Entity* context);
    // Besides storing the flag, starts or stops the background music.
    static void OnMusic(UISetting& self, bool on);
    // Besides storing the flag, switching off stops the looping sounds; switching on starts none.
    static void OnSound(UISetting& self, bool on);
    static void OnVibration(UISetting& self, bool on);
    // Opens the language window through the window manager, and does nothing when there is no
    // manager.
    static void OnSwitchLanguage(UISetting& self);
    // The root scene's switches, or null before the save has given them.
    static SettingComponent* Settings();
};

class UISettingEventHandler final
    : public UIWindowEventHandler<UISetting, UISettingViewComponent, UIWindowType::Fixed,
                                  &UISettingSystem::RegisterUIEvent, &UISettingSystem::ShowWindowAsync> {};

} // namespace Quarvel
