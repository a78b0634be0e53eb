#pragma once
// The events of the chase model.
#include "core/Ref.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"

namespace Quarvel {

// A run is opened; published awaited.
struct ShowCityEscapeEvent {
    Ref<CityEscape> data;
};
// The run is closed after the result window.
struct HideCityEscapeEvent {
    Ref<CityEscape> data;
};
struct WinCityEscapeEvent {
    Ref<CityEscape> data;
};
struct LoseCityEscapeEvent {
    Ref<CityEscape> data;
};
// The entry was offered or withdrawn.
struct CityEscapeComponentShowEvent {
    Ref<CityEscapeComponent> data;
};
// The meter grew.
struct AddProgressEvent {
    Ref<CityEscapeComponent> data;
};

} // namespace Quarvel
