#pragma once
// One entry of the language window: its language number, a mark while that language is in use.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESSwitchLanguageItemViewComponent;

class ESSwitchLanguageItem final : public Entity {
    KIV_ENTITY(ESSwitchLanguageItem)
public:
    using ViewComponent = ESSwitchLanguageItemViewComponent;
    // An engine system-language number.
    int32_t LanguageType = 0;
};

#define ESSwitchLanguageItemViewComponent_ELEMENTS(X)                  \
    X(E, Platform::Button, E_BtnButton, "E_Btn")                       \
    X(E, Platform::Image, E_SelectImage, "E_Btn/E_Select")             \
    X(E, Platform::TextLabel, E_TextText, "E_Btn/E_Text")
class ESSwitchLanguageItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSwitchLanguageItemViewComponent)
    KIV_VIEW_ELEMENTS(ESSwitchLanguageItemViewComponent_ELEMENTS)
};

class ESSwitchLanguageItemSystem {
public:
    static constexpr int32_t Thai = 36;
    static ESSwitchLanguageItemViewComponent* View(ESSwitchLanguageItem& self) {
        return self.GetComponent<ESSwitchLanguageItemViewComponent>();
    }
    // The entry's button gets OnClick as its only listener.
    static void RegisterUIEvent(ESSwitchLanguageItem& self);
    // The player's language becomes the entry's, every bound text renders again, the window hides.
    static void OnClick(ESSwitchLanguageItem& self);
    // Keeps the number and refreshes the mark; the Thai entry is also shown.
    static void ShowWindow(ESSwitchLanguageItem& self, int32_t languageType);
    // The mark shows exactly while the entry's language is the tables' current one.
    static void Refresh(ESSwitchLanguageItem& self);
};

} // namespace Quarvel
