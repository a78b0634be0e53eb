#pragma once
// The dialog guide's arrangement of the screen: each line hides or shows parts of the main
// screen, the merge window, the currency bar and the guide mask, switches dragging, turns the
// world map, assembles the car and places the dialog. What it hid stays hidden every frame until
// it shows it again or the guide ends.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/GuideComponent.h"
#include "platform/Object.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

struct DocGuide;

class GuideComponentView final : public Entity, public IUpdate {
    KIV_ENTITY(GuideComponentView)
    KIV_COMPONENT_OF(GuideComponent)

public:
    Ref<GuideComponent> data;
    // Kept hidden every frame; a dozen at most, so a list.
    std::vector<Platform::Handle<Platform::Node>> hideTransform;

    GuideComponentView() { hideTransform.reserve(16); }
};

class GuideComponentViewSystem {
public:
    static KivTask<> Load(GuideComponentView& self);
    static void HideTransform(GuideComponentView& self, Platform::Node* t);
    static void ShowTransform(GuideComponentView& self, Platform::Node* t);
    // Everything hidden shown again, dragging allowed.
    static void Clear(GuideComponentView& self);
    static void HideUnit(GuideComponentView& self);
    // The car put together on the world: frame, wheels, engine, then seat and driver, 300 ms
    // apart, then its drift.
    static KivTask<> ShowUnit(Ref<GuideComponentView> self);
    static KivTask<> ShowUIGuide(Ref<GuideComponentView> self, const DocGuide* guide, bool showNext, int32_t posY, int32_t left,
                                 bool showMask);
    static KivTask<> SetTimeToCloseUIGuild(Ref<GuideComponentView> self, float seconds);
    static KivTask<> Execute(Ref<GuideComponentView> self);
    static void Rehide(GuideComponentView& self);
    static bool IsHidden(const GuideComponentView& self, const Platform::Node* t);

    class GuideComponentViewUpdateSystem final : public UpdateSystem<GuideComponentView> {
    protected:
        void Update(GuideComponentView& self) override { Rehide(self); }
    };
};

class GuideExecuteEventRefreshView final : public AEvent<GuideExecuteEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GuideExecuteEvent a) override;
};

} // namespace Quarvel
