#pragma once
// The effect player of the client scene: timed particle and animated effects from the scene's
// pool, and the fly effects of rewards. Every effect keeps its own pooled object until it gives
// it back; an object destroyed meanwhile (its parent window went) ends the effect quietly.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <string>

namespace Platform {
class Node;
}

namespace Quarvel {

class ParticleViewComponent final : public Entity {
    KIV_ENTITY(ParticleViewComponent)
};

class ParticleViewComponentSystem {
public:
    // How long a timed effect stays out of its pool, on the unscaled clock.
    static constexpr int64_t EffectMilliseconds = 1200;

    // Under the parent at its origin; plays the object's particle system.
    static KivTask<> PlayParticle(Ref<ParticleViewComponent> self, std::string key, Platform::Node* parent);
    // At the world position, without a parent; back at the world origin when it returns.
    static KivTask<> PlayParticle(Ref<ParticleViewComponent> self, std::string key, Platform::Vec3 position);
    // Under the parent at the world position; the effect animates by itself.
    static KivTask<> PlayAnimVfx(Ref<ParticleViewComponent> self, std::string key, Platform::Node* parent, Platform::Vec3 position);
    static KivTask<> PlayFlyCurrency(Ref<ParticleViewComponent> self, Platform::Vec3 start, Platform::Vec3 end, int number,
                                     CurrencyType type);
    static KivTask<> PlayFlyText(Ref<ParticleViewComponent> self, Platform::Vec3 start, Platform::Vec3 end, double value,
                                 std::string textFormat);
    static KivTask<> PlayFlyImage(Ref<ParticleViewComponent> self, Platform::Vec3 start, Platform::Vec3 end, std::string key,
                                  bool circle);

private:
    static KivTask<> Hold(Ref<ParticleViewComponent> self, Platform::Node* object, bool backToOrigin);
};

} // namespace Quarvel
