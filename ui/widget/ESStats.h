#pragma once
// A number card; no window creates it and nothing writes its value.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESStatsViewComponent;

class ESStats final : public Entity {
    KIV_ENTITY(ESStats)
public:
    using ViewComponent = ESStatsViewComponent;
    int32_t type = 0;
    int32_t value = 0;
};

#define ESStatsViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BgImage, "E_Bg") \
    X(E, Platform::Image, E_IconImage, "E_Bg/E_Icon") \
    X(E, Platform::TextLabel, E_UpText, "E_Bg/E_Up") \
    X(E, Platform::TextLabel, E_StatsNumText, "E_Bg/E_StatsNum")
class ESStatsViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStatsViewComponent)
    KIV_VIEW_ELEMENTS(ESStatsViewComponent_ELEMENTS)
};

class ESStatsSystem {
public:
    static constexpr float RollSeconds = 1.5f;
    static ESStatsViewComponent* View(ESStats& self) { return self.GetComponent<ESStatsViewComponent>(); }
    KIV_WIDGET_IDLE_REGISTER(ESStats)
    // A type above 0 is kept and the number refreshed.
    static KivTask<> ShowWindowAsync(ESStats& self, int32_t type, Entity* context);
    // "0" while the player's garage has no unlocked spot; else a roll of the value.
    static void RefreshValue(ESStats& self);
};

} // namespace Quarvel
