/*
 * Pairs a needle entity with its view and with static functions that act on them. ShowWindowAsync
 * looks up the swing component on the view's root and stores it in the entity, while RotatePoint
 * turns the needle image through the view and does not use the stored component.
 */
#pragma once
// A speedometer needle; no window hosts it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "ui/window/UIViewComponent.h"
#include "world/view/PointerSwing.h"

namespace Quarvel {

class ESSpeedTableViewComponent;

class ESSpeedTable final : public Entity {
    KIV_ENTITY(ESSpeedTable)
public:
    using ViewComponent = ESSpeedTableViewComponent;
    // Empty until ShowWindowAsync has run, and still empty if the view has no root node, so test
    // it before use.
    Platform::Handle<PointerSwing> tinySpinBehaviour;
};

#define ESSpeedTableViewComponent_ELEMENTS(X)                    \
    X(E, Platform::Image, E_SpeedTableBgImage, "E_SpeedTableBg") \
    X(E, Platform::Image, E_PointImage, "E_Point")
class ESSpeedTableViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSpeedTableViewComponent)
    KIV_VIEW_ELEMENTS(ESSpeedTableViewComponent_ELEMENTS)
};

class ESSpeedTableSystem {
public:
    static ESSpeedTableViewComponent* View(ESSpeedTable& self) { return self.GetComponent<ESSpeedTableViewComponent>(); }
    static void RegisterUIEvent(ESSpeedTable&) {}
    static KivTask<> ShowWindowAsync(ESSpeedTable& self, Entity* context);
    // The needle's rotation about z in degrees; x and y stay.
    static void RotatePoint(ESSpeedTable& self, float value);
};

} // namespace Quarvel
