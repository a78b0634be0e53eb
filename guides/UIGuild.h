#pragma once
// The dialog guide's window: a panel with a typed line, a click button over the screen and a dim
// mask. For now its panel moves and its text shows at once; the windows that use it hide the
// button and the mask themselves.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <string>

namespace Quarvel {

class UIGuildViewComponent;

class UIGuild final : public Entity {
    KIV_ENTITY(UIGuild)
public:
    using ViewComponent = UIGuildViewComponent;
};

#define UIGuildViewComponent_ELEMENTS(X)                                  \
    X(E, Platform::Image, E_MaskImage, "E_Mask")                          \
    X(E, Platform::Button, E_ClickButton, "E_Click")                      \
    X(EG, Platform::RectTransform, EG_Panel, "Panel")                     \
    X(E, Platform::TextLabel, E_TextText, "Panel/E_Text")
class UIGuildViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGuildViewComponent)
    KIV_VIEW_ELEMENTS(UIGuildViewComponent_ELEMENTS)
};

class UIGuildSystem {
public:
    static UIGuildViewComponent* View(UIGuild& self) { return self.GetComponent<UIGuildViewComponent>(); }
    // The panel's anchored y and its left offset.
    static void SetUIPosition(UIGuild& self, float posY, float left);
    static void SetText(UIGuild& self, const std::string& text);
};

class UIGuildEventHandler final : public UIWindowEventHandler<UIGuild, UIGuildViewComponent, UIWindowType::PopUp> {};

} // namespace Quarvel
