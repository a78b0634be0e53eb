/*
 * Binds a background image and a number label for one label widget, which the tiny spin's view
 * embeds five times. The entity carries no state, and its two window hooks are empty.
 */
#pragma once
// One value label of the tiny spin; nothing writes it yet.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESTinySpinItemViewComponent;

class ESTinySpinItem final : public Entity {
    KIV_ENTITY(ESTinySpinItem)
public:
    using ViewComponent = ESTinySpinItemViewComponent;
};

// Paths start at the widget's own root, so the five copies share one list.
#define ESTinySpinItemViewComponent_ELEMENTS(X)  \
    X(E, Platform::Image, E_BgImage, "E_Bg")      \
    X(E, Platform::TextLabel, E_NumLabel, "E_Num")
class ESTinySpinItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTinySpinItemViewComponent)
    KIV_VIEW_ELEMENTS(ESTinySpinItemViewComponent_ELEMENTS)
};

class ESTinySpinItemSystem {
public:
    static void RegisterUIEvent(ESTinySpinItem&) {}
    static void ShowWindow(ESTinySpinItem&, Entity*) {}
};

} // namespace Quarvel
