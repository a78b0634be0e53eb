#pragma once
// The tip of a chase car off the screen: its portrait and name, its distance from the player's
// car, mirrored for a car behind, and an exclamation mark for a car close ahead. The car's
// off-screen pointer places it; the tip lives on a pooled object and gives it back when it goes.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/SkeletalView.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIViewComponent.h"

#include <string>

namespace Quarvel {

class ESEscapeTipViewComponent;
class OffScreenPointer;

class ESEscapeTip final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(ESEscapeTip)

public:
    using ViewComponent = ESEscapeTipViewComponent;
    static constexpr const char* ObjectKey = "ES_EscapeTip";

    Platform::Handle<Platform::Node> obj;
    Ref<SceneObjectPoolContainer> pool; // where obj goes back
    WeakRef<Unit> data;
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
    Platform::Vec3 right{1, 1, 1};
    Platform::Vec3 left{-1, 1, 1};
    std::string distanceText; // kept, so that a frame allocates nothing
};

// The name and the distance are shadowed labels written here directly (both labels of each).
#define ESEscapeTipViewComponent_ELEMENTS(X)                                          \
    X(N, Platform::Node, EG_TipBg, "EG_TipBg")                                        \
    X(N, Platform::Node, EG_GanTanHao, "EG_TipBg/EG_GanTanHao")                       \
    X(N, Platform::Node, EG_Skeleton, "EG_Skeleton")                                  \
    X(N, Platform::Node, ES_Name, "ES_Name")                                          \
    X(E, Platform::TextLabel, ES_NameText, "ES_Name/E_Text")                          \
    X(E, Platform::TextLabel, ES_NameShadow, "ES_Name/E_OutlineShadow")               \
    X(E, Platform::TextLabel, ES_DistanceText, "ES_Distance/E_Text")                  \
    X(E, Platform::TextLabel, ES_DistanceShadow, "ES_Distance/E_OutlineShadow")
class ESEscapeTipViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapeTipViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapeTipViewComponent_ELEMENTS)
};

class ESEscapeTipSystem {
public:
    static ESEscapeTipViewComponent* View(ESEscapeTip& self) { return self.GetComponent<ESEscapeTipViewComponent>(); }
    static void RegisterUIEvent(ESEscapeTip&) {}
    // With a unit: the unit's off-screen pointer takes this tip; its portrait loads without waiting.
    static KivTask<> ShowWindowAsync(ESEscapeTip& self, Entity* contextData);
    static void Load(ESEscapeTip& self);
    // Of the background's variants exactly the one at the index shows (none for an index outside).
    static void SetTipBg(ESEscapeTip& self, int index);
    static void SetNameActive(ESEscapeTip& self, bool flag);
    // The distance, side and exclamation mark of this frame.
    static void Refresh(ESEscapeTip& self);
    // The pointer of the tip's car; null once the car is gone.
    static OffScreenPointer* PointerOf(const ESEscapeTip& self);

    // "12m" from 5 m on (whole metres, cut), "4.7m" below; into `out`, whose room is kept.
    static void DistanceText(float distance, std::string& out);
    // Only a car level with or ahead of the player's, and within the distance, is a warning.
    static bool ShowsExclamation(bool isLevelOrAhead, float distance, float showDistance);
    // The background faces the car: mirrored for one behind.
    static Platform::Vec3 Facing(bool isLevelOrAhead) { return isLevelOrAhead ? Platform::Vec3{1, 1, 1} : Platform::Vec3{-1, 1, 1}; }

    class ESEscapeTipUpdateSystem final : public UpdateSystem<ESEscapeTip> {
    protected:
        void Update(ESEscapeTip& self) override;
    };
    class ESEscapeTipDestroySystem final : public DestroySystem<ESEscapeTip> {
    protected:
        void Destroy(ESEscapeTip& self) override;
    };
};

} // namespace Quarvel
