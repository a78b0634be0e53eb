#pragma once
// The fuel bar of the currency bar: petrol over its limit, the refill count-down and a plus
// button that opens the petrol window. Hidden until the chapters open.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class ESPhysicalStrengthBarViewComponent;

class ESPhysicalStrengthBar final : public Entity, public IUpdate {
    KIV_ENTITY(ESPhysicalStrengthBar)
public:
    using ViewComponent = ESPhysicalStrengthBarViewComponent;
    int64_t shownSeconds = -1; // the count-down text on screen, so a frame rewrites it only on change
};

#define ESPhysicalStrengthBarViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BgImage, "E_Bg") \
    X(E, Platform::Image, E_IconImage, "E_Icon") \
    X(E, Platform::TextLabel, E_TextText, "E_Text") \
    X(E, Platform::TextLabel, E_TimeText, "E_Time") \
    X(E, Platform::Button, E_AddGemBtnButton, "E_AddGemBtn") \
    X(E, Platform::Image, E_AddGemBtnImage, "E_AddGemBtn") \
    X(E, Platform::TextLabel, E_NumShadowText, "E_AddGemBtn/E_NumShadow") \
    X(E, Platform::TextLabel, E_NumText, "E_AddGemBtn/E_Num")
class ESPhysicalStrengthBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESPhysicalStrengthBarViewComponent)
    KIV_VIEW_ELEMENTS(ESPhysicalStrengthBarViewComponent_ELEMENTS)
};

class ESPhysicalStrengthSystem {
public:
    static ESPhysicalStrengthBarViewComponent* View(ESPhysicalStrengthBar& self) {
        return self.GetComponent<ESPhysicalStrengthBarViewComponent>();
    }
    static void Refresh(ESPhysicalStrengthBar& self);
    static void RefreshTimer(ESPhysicalStrengthBar& self);
    static void RegisterUIEvent(ESPhysicalStrengthBar& self);
    static void OnClick(ESPhysicalStrengthBar& self);
    static KivTask<> ShowWindowAsync(ESPhysicalStrengthBar& self, Entity* context);
    // "04:59" below an hour, "1:02:05" from an hour on.
    static std::string CountDownText(int64_t seconds);
};

class ESPhysicalStrengthBarSystem {
public:
    class ESPhysicalStrengthBarUpdateSystem final : public UpdateSystem<ESPhysicalStrengthBar> {
    protected:
        void Update(ESPhysicalStrengthBar& self) override { ESPhysicalStrengthSystem::RefreshTimer(self); }
    };
};

} // namespace Quarvel
