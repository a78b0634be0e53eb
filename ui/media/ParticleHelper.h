#pragma once
// What gameplay code calls to show effects, passing the client scene: timed effects and the fly
// effects of rewards. Failures (a missing key, no effect player) fault the returned task only.
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"
#include "tables/TableEnums.h"

#include <string>

namespace Platform {
class Node;
class ParticleSystem;
} // namespace Platform

namespace Quarvel {

class ParticleViewComponent;

class ParticleHelper {
public:
    static KivTask<> PlayOnce(Ref<EntityScene> scene, std::string key, Platform::Node* parent);
    static KivTask<> PlayOnce(Ref<EntityScene> scene, std::string key, Platform::Vec3 position);
    static KivTask<> PlayAnimVfx(Ref<EntityScene> scene, std::string key, Platform::Node* parent, Platform::Vec3 position);
    // Starts the money sound for money and the gem sound for every other type, then the fly.
    static KivTask<> PlayFlyCurrency(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, int number, CurrencyType type);
    // The money flag is not read.
    static KivTask<> PlayFlyText(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, double value,
                                 std::string textFormat, bool isMoney);
    static KivTask<> PlayFlyImage(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, std::string key, bool circle);
    // A missing system is ignored.
    static void SetSpeed(Platform::ParticleSystem* particleSystem, float multiplier);

    // The sound key of a currency fly.
    static const std::string& FlySound(CurrencyType type);

private:
    static Ref<ParticleViewComponent> Player(EntityScene& scene);
};

} // namespace Quarvel
