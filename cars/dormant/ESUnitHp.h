#pragma once
// A unit's health bar: a fill bar shown only while the unit is alive and hurt. Nothing in the game
// creates one yet.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESUnitHpViewComponent;

class ESUnitHp final : public Entity {
    KIV_ENTITY(ESUnitHp)

public:
    using ViewComponent = ESUnitHpViewComponent;
    Ref<Unit> data;
};

#define ESUnitHpViewComponent_ELEMENTS(X)                              \
    X(E, Platform::Image, E_UnitHpBgImage, "E_UnitHpBg")              \
    X(E, Platform::Image, E_UnitHpImage, "E_UnitHpBg/E_UnitHp")
class ESUnitHpViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESUnitHpViewComponent)
    KIV_COMPONENT_OF(ESUnitHp)
    KIV_VIEW_ELEMENTS(ESUnitHpViewComponent_ELEMENTS)
};

class ESUnitHpSystem {
public:
    // A Unit context becomes the bar's unit and the bar is drawn; any other context is ignored.
    static KivTask<> ShowWindowAsync(Ref<ESUnitHp> self, Ref<Entity> contextData);
    static void Refresh(ESUnitHp& self);
    static void SetActive(ESUnitHp& self, bool flag);
    static void RegisterUIEvent(ESUnitHp&) {}
};

} // namespace Quarvel
