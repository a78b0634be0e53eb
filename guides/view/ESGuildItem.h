#pragma once
// A tile of the dialog's first-equip panel: what it shows comes with the window's template.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESGuildItemViewComponent;

class ESGuildItem final : public Entity {
    KIV_ENTITY(ESGuildItem)
public:
    using ViewComponent = ESGuildItemViewComponent;
};

#define ESGuildItemViewComponent_ELEMENTS(X)                              \
    X(E, Platform::Image, E_ContentBgImage, "E_ContentBg")                \
    X(E, Platform::Image, E_ContentIconImage, "E_ContentIcon")
class ESGuildItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGuildItemViewComponent)
    KIV_VIEW_ELEMENTS(ESGuildItemViewComponent_ELEMENTS)
};

} // namespace Quarvel
