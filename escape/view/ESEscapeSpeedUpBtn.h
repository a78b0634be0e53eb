#pragma once
// The chase's speed-up button, model side: use a speed-up prop from the bag while the run is
// under way, or watch a rewarded advert for one. Its view and template come with the chase HUD;
// Refresh keeps what the view is to show.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "escape/CityEscape.h"

#include <string>

namespace Quarvel {

// What the button shows.
struct ESEscapeSpeedUpBtnState {
    std::string value;  // the prop's strength, as the localised text
    std::string num;    // "x{n}"
    float fill = 0;     // share of the running speed-up still left
    bool adGet = false; // the advert offer
    bool button = false;
    bool hasCar = false; // fill, adGet and button are read only with a chase car

    bool operator==(const ESEscapeSpeedUpBtnState&) const = default;
};

class ESEscapeSpeedUpBtn final : public Entity {
    KIV_ENTITY(ESEscapeSpeedUpBtn)

public:
    Ref<CityEscape> data;
    ESEscapeSpeedUpBtnState shown; // the last Refresh
};

class ESEscapeSpeedUpBtnSystem {
public:
    static KivTask<> ShowWindowAsync(ESEscapeSpeedUpBtn& self, Entity* contextData);
    // Throws the table's not-found error when the speed-up prop has no row.
    static ESEscapeSpeedUpBtnState GetState(const ESEscapeSpeedUpBtn& self);
    static void Refresh(ESEscapeSpeedUpBtn& self);
    static void UseSpeedUp(ESEscapeSpeedUpBtn& self);
    static void OnAdGet(ESEscapeSpeedUpBtn& self);

    static constexpr const char* ValueKey = "城市逃脱界面/加速系数";
};

} // namespace Quarvel
