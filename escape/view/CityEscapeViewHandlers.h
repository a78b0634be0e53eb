/*
 * Each handler here takes one chase event, looks up the view that belongs to the event's data and
 * passes the call on, doing nothing when there is no such view.
 */
#pragma once
// The chase model's events reaching its scene view.
#include "core/AEvent.h"
#include "escape/CityEscapeEvents.h"

namespace Quarvel {

class ShowCityEscapeEventShowView final : public AEvent<ShowCityEscapeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowCityEscapeEvent a) override;
};

class HideCityEscapeEventHideView final : public AEvent<HideCityEscapeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideCityEscapeEvent a) override;
};

// Besides stopping the race, a win must lead back to the world when no result window does.
class WinCityEscapeEventViewRefresh final : public AEvent<WinCityEscapeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, WinCityEscapeEvent a) override;
};

class LoseCityEscapeEventViewRefresh final : public AEvent<LoseCityEscapeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, LoseCityEscapeEvent a) override;
};

// Refreshes the map entry rather than a level's scene.
class CityEscapeComponentShowEventViewRefresh final : public AEvent<CityEscapeComponentShowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, CityEscapeComponentShowEvent a) override;
};

} // namespace Quarvel
