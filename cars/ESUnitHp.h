#pragma once
// A unit's health bar: a fill bar shown only while the unit is alive and hurt. Nothing in the game
// creates one yet.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESUnitHp final : public Entity {
    KIV_ENTITY(ESUnitHp)

public:
    Ref<Unit> data;
};

// The bar's elements, found under the widget's object on first use.
class ESUnitHpViewComponent final : public Entity, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESUnitHpViewComponent)
    KIV_COMPONENT_OF(ESUnitHp)

public:
    Platform::Handle<Platform::Node> uiTransform;

    // Null, with the error "uiTransform is null." logged, while there is no widget object.
    Platform::Image* E_UnitHpBgImage();
    Platform::Image* E_UnitHpImage();

private:
    friend class ESUnitHpViewComponentSystem;
    Platform::Image* Element(Platform::Handle<Platform::Image>& cache, const char* path);

    Platform::Handle<Platform::Image> bg;
    Platform::Handle<Platform::Image> fill;
};

class ESUnitHpViewComponentSystem {
public:
    class ESUnitHpViewComponentAwakeSystem final : public AwakeSystem<ESUnitHpViewComponent, Platform::Node*> {
    protected:
        void Awake(ESUnitHpViewComponent& self, Platform::Node* transform) override { self.uiTransform = transform; }
    };
    class ESUnitHpViewComponentDestroySystem final : public DestroySystem<ESUnitHpViewComponent> {
    protected:
        void Destroy(ESUnitHpViewComponent& self) override;
    };
};

class ESUnitHpSystem {
public:
    // A Unit context becomes the bar's unit and the bar is drawn; any other context is ignored.
    static KivTask<> ShowWindowAsync(Ref<ESUnitHp> self, Ref<Entity> contextData);
    static void Refresh(ESUnitHp& self);
    static void SetActive(ESUnitHp& self, bool flag);
    static void RegisterUIEvent(ESUnitHp&) {}
};

} // namespace Quarvel
