#pragma once
#include "cars/WorkShopEvents.h"
#include "core/AEvent.h"

namespace Quarvel {

// The workshop shown plays the workshop music.
class ShowWorkShopEventPlayBGM final : public AEvent<ShowWorkShopEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorkShopEvent a) override;
};

} // namespace Quarvel
