#pragma once
// The chase's speed-up button: use a speed-up prop from the bag while the run is under way, or
// watch a rewarded advert for one. Refresh works out what to show and draws it; the chase window
// refreshes it every frame, so a refresh that changes nothing writes and allocates nothing.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "escape/CityEscape.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/window/UIViewComponent.h"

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

class ESEscapeSpeedUpBtnViewComponent;

class ESEscapeSpeedUpBtn final : public Entity {
    KIV_ENTITY(ESEscapeSpeedUpBtn)

public:
    using ViewComponent = ESEscapeSpeedUpBtnViewComponent;
    Ref<CityEscape> data;
    ESEscapeSpeedUpBtnState shown; // the last Refresh
};

// The strength, the count and the remaining time are shadowed labels and a bar written here
// directly (both labels of each).
#define ESEscapeSpeedUpBtnViewComponent_ELEMENTS(X)                                                  \
    X(N, Platform::Node, EG_Usable, "EG_Usable")                                                     \
    X(E, Platform::Image, ES_ProgressBarFill, "EG_Usable/ES_ProgressBar/E_ProgressBg/E_Progress")   \
    X(E, Platform::TextLabel, ES_ValueText, "EG_Usable/ES_Value/E_Text")                            \
    X(E, Platform::TextLabel, ES_ValueShadow, "EG_Usable/ES_Value/E_OutlineShadow")                 \
    X(E, Platform::Button, E_Button, "EG_Usable/E_Button")                                          \
    X(E, Platform::TextLabel, ES_NumText, "EG_Usable/ES_Num/E_Text")                                \
    X(E, Platform::TextLabel, ES_NumShadow, "EG_Usable/ES_Num/E_OutlineShadow")                     \
    X(N, Platform::Node, EG_AdGet, "EG_AdGet")                                                       \
    X(ES, ::Quarvel::ESAdGetBtn, ES_AdGetBtn, "EG_AdGet/ES_AdGetBtn")
class ESEscapeSpeedUpBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapeSpeedUpBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapeSpeedUpBtnViewComponent_ELEMENTS)
};

class ESEscapeSpeedUpBtnSystem {
public:
    static ESEscapeSpeedUpBtnViewComponent* View(ESEscapeSpeedUpBtn& self) { return self.GetComponent<ESEscapeSpeedUpBtnViewComponent>(); }
    // The button uses a prop, the advert button gets one.
    static void RegisterUIEvent(ESEscapeSpeedUpBtn& self);
    static KivTask<> ShowWindowAsync(ESEscapeSpeedUpBtn& self, Entity* contextData);
    // Throws the table's not-found error when the speed-up prop has no row.
    static ESEscapeSpeedUpBtnState GetState(const ESEscapeSpeedUpBtn& self);
    // The same into `state`, whose texts keep their room.
    static void GetState(const ESEscapeSpeedUpBtn& self, ESEscapeSpeedUpBtnState& state);
    // Puts the state on the view; a value that did not change is not written again.
    static void Draw(ESEscapeSpeedUpBtn& self);
    static void Refresh(ESEscapeSpeedUpBtn& self);
    static void UseSpeedUp(ESEscapeSpeedUpBtn& self);
    static void OnAdGet(ESEscapeSpeedUpBtn& self);

    static constexpr const char* ValueKey = "城市逃脱界面/加速系数";
};

} // namespace Quarvel
