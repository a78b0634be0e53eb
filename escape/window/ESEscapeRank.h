#pragma once
// One row of the chase's live places: the car's portrait and name, its place, and the player's or
// a rival's background. The row lives on a pooled object and gives it back when it goes.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/SkeletalView.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class BaseCar;
class ESEscapeRankViewComponent;

class ESEscapeRank final : public Entity, public IDestroy {
    KIV_ENTITY(ESEscapeRank)

public:
    using ViewComponent = ESEscapeRankViewComponent;
    static constexpr const char* ObjectKey = "ES_EscapeRank";

    WeakRef<Unit> data;
    Platform::Handle<Platform::Node> obj;
    Ref<SceneObjectPoolContainer> pool; // where obj goes back
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
    int place = 0; // the place the label shows; 0 before the first
};

#define ESEscapeRankViewComponent_ELEMENTS(X)                                       \
    X(N, Platform::Node, EG_Escape, "EG_Escape")                                    \
    X(E, Platform::Image, E_PlayerRankBg, "EG_Escape/E_PlayerRankBg")              \
    X(E, Platform::Image, E_NpcRankBg, "EG_Escape/E_NpcRankBg")                    \
    X(E, Platform::TextLabel, E_Rnak, "EG_Escape/E_Rnak")                          \
    X(E, Platform::TextLabel, E_Name, "EG_Escape/InfoBg/E_Name")                   \
    X(N, Platform::Node, EG_Skeleton, "EG_Escape/InfoBg/EG_Skeleton")
class ESEscapeRankViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapeRankViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapeRankViewComponent_ELEMENTS)
};

class ESEscapeRankSystem {
public:
    static ESEscapeRankViewComponent* View(ESEscapeRank& self) { return self.GetComponent<ESEscapeRankViewComponent>(); }
    static void RegisterUIEvent(ESEscapeRank&) {}
    // With a unit: the row's car; its portrait loads without waiting.
    static KivTask<> ShowWindowAsync(ESEscapeRank& self, Entity* contextData);
    static void Load(ESEscapeRank& self);
    static void SetBgActive(ESEscapeRank& self, bool isPlayer);
    // The place label, written only when the place changes.
    static void SetPlace(ESEscapeRank& self, int place);
    // The car behaviour of the row's unit; null once it is gone.
    static const BaseCar* CarOf(const ESEscapeRank& self);

    class ESEscapeRankDestroySystem final : public DestroySystem<ESEscapeRank> {
    protected:
        void Destroy(ESEscapeRank& self) override;
    };
};

} // namespace Quarvel
