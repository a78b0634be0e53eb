#pragma once
#include "core/AEvent.h"
#include "world/WorldEvents.h"

namespace Quarvel {

// The idle world shown plays the idle music.
class ShowWorldEventPlayBGM final : public AEvent<ShowWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorldEvent a) override;
};

} // namespace Quarvel
