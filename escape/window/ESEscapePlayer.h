#pragma once
// One car of the matching window: matching, then matched with its name, avatar and the car
// drifting. It lives on a pooled object, which goes back to the pool with the slot.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/SkeletalView.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEscapePlayerViewComponent;

class ESEscapePlayer final : public Entity, public IDestroy {
    KIV_ENTITY(ESEscapePlayer)
public:
    using ViewComponent = ESEscapePlayerViewComponent;
    static constexpr const char* AssetKey = "ES_EscapePlayer";

    Ref<Unit> data;
    Platform::Handle<Platform::Node> obj;
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
    Ref<SceneObjectPoolContainer> pool; // where obj goes back
};

#define ESEscapePlayerViewComponent_ELEMENTS(X)                                   \
    X(EG, Platform::RectTransform, EG_Matched, "EG_Matched")                     \
    X(EG, Platform::RectTransform, EG_Matching, "EG_Matching")                   \
    X(EG, Platform::RectTransform, EG_Skeleton, "EG_Matched/BG/EG_Skeleton")     \
    X(E, Platform::TextLabel, E_PlayerNameText, "EG_Matched/BG/E_PlayerName")    \
    X(E, Platform::Image, E_PlayerIconImage, "EG_Matched/BG/E_PlayerIcon")
class ESEscapePlayerViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapePlayerViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapePlayerViewComponent_ELEMENTS)
};

class ESEscapePlayerSystem {
public:
    static ESEscapePlayerViewComponent* View(ESEscapePlayer& self) { return self.GetComponent<ESEscapePlayerViewComponent>(); }
    // A unit context fills the slot, shown matching; anything else leaves it as it is.
    static KivTask<> ShowWindowAsync(Ref<ESEscapePlayer> self, Ref<Entity> contextData);
    static KivTask<> Load(Ref<ESEscapePlayer> self);
    static void Matched(ESEscapePlayer& self);
    static bool IsMatched(ESEscapePlayer& self);

    class ESEscapePlayerDestroySystem final : public DestroySystem<ESEscapePlayer> {
    protected:
        void Destroy(ESEscapePlayer& self) override;
    };
};

} // namespace Quarvel
