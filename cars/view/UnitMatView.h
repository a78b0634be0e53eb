#pragma once
// Makes a unit's meshes flash when it is hit: a shader value set to 0.3 that decays every frame,
// written through one reused property block per renderer. Nothing in the game adds one yet.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/MeshRenderer.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quarvel {

class UnitMatView final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(UnitMatView)
    KIV_COMPONENT_OF(Unit)

public:
    std::shared_ptr<KivCancellationToken> takeDamageToken; // of the running flash
    Platform::MaterialPropertyBlock propertyBlock;
    // The active mesh renderers under the unit's scene object; none without a scene object.
    std::optional<std::vector<Platform::Handle<Platform::MeshRenderer>>> renderers;
};

class UnitMatViewSystem {
public:
    static const int HitEffectBlend;
    static const std::string HitEffectKeyword;

    // Restarts the flash at 0.3; it decays until the next hit or the view's end.
    static KivTask<> TakeDamage(Ref<UnitMatView> self);
    static void SetHitMaterialBlend(UnitMatView& self, float blend);
    static void EnableHitMaterial(UnitMatView& self, bool enable);

    class UnitMatViewAwakeSystem final : public AwakeSystem<UnitMatView> {
    protected:
        void Awake(UnitMatView& self) override;
    };
    class UnitMatViewDestroySystem final : public DestroySystem<UnitMatView> {
    protected:
        void Destroy(UnitMatView& self) override;
    };
};

} // namespace Quarvel
