#pragma once
#include "core/AEvent.h"
#include "escape/CityEscapeEvents.h"

namespace Quarvel {

// The chase shown plays the race music.
class ShowCityEscapeEventPlayBGM final : public AEvent<ShowCityEscapeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowCityEscapeEvent a) override;
};

} // namespace Quarvel
