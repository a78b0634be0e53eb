#pragma once
// The card of the chase's enemy car in the matching and result windows: its portrait and avatar.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/WeakRef.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/SkeletalView.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEscapePoliceViewComponent;

class ESEscapePolice final : public Entity {
    KIV_ENTITY(ESEscapePolice)

public:
    using ViewComponent = ESEscapePoliceViewComponent;

    WeakRef<Unit> data;
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
};

#define ESEscapePoliceViewComponent_ELEMENTS(X)                         \
    X(N, Platform::Node, EG_Skeleton, "BG/EG_Skeleton")                 \
    X(E, Platform::Image, E_PlayerIcon, "BG/E_PlayerIcon")              \
    X(N, Platform::Node, EG_Star, "BG/EG_Star")
class ESEscapePoliceViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapePoliceViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapePoliceViewComponent_ELEMENTS)
};

class ESEscapePoliceSystem {
public:
    static ESEscapePoliceViewComponent* View(ESEscapePolice& self) { return self.GetComponent<ESEscapePoliceViewComponent>(); }
    static void RegisterUIEvent(ESEscapePolice&) {}
    // With a unit: its portrait, then its avatar once loaded.
    static KivTask<> ShowWindowAsync(Ref<ESEscapePolice> self, Ref<Entity> contextData);
    static KivTask<> Load(Ref<ESEscapePolice> self);
};

} // namespace Quarvel
