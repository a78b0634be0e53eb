/*
 * Declares a widget of three images as an entity paired, through its ViewComponent alias, with a
 * view component that awakes on a platform node. The images are rows of one X macro handed to
 * KIV_VIEW_ELEMENTS, so adding an icon or renaming its node starts in that list.
 */
#pragma once
// The enemy icons of a stage card's progress; it has no logic of its own.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEnemyDescViewComponent;

class ESEnemyDesc final : public Entity {
    KIV_ENTITY(ESEnemyDesc)
public:
    using ViewComponent = ESEnemyDescViewComponent;
};

#define ESEnemyDescViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_EnemyIcon1Image, "E_EnemyIcon1") \
    X(E, Platform::Image, E_EnemyIcon2Image, "E_EnemyIcon2") \
    X(E, Platform::Image, E_EnemyIcon3Image, "E_EnemyIcon3")
class ESEnemyDescViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEnemyDescViewComponent)
    KIV_VIEW_ELEMENTS(ESEnemyDescViewComponent_ELEMENTS)
};

class ESEnemyDescSystem {
public:
    KIV_WIDGET_IDLE_EVENTS(ESEnemyDesc)
};

} // namespace Quarvel
