#pragma once
// The car in the workshop scene: straight, at scale 1 and without skeletal animation.
#include "cars/WorkShopEvents.h"
#include "core/AEvent.h"

namespace Quarvel {

class ShowWorkShopEventSetUnitAnimation final : public AEvent<ShowWorkShopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorkShopEvent a) override;
};
// Also on the show: the garage's own car, found by its unit id, stops its animation too.
class HideWorkShopEventSetUnitAnimation final : public AEvent<ShowWorkShopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorkShopEvent a) override;
};

} // namespace Quarvel
