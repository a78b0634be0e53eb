/*
 * Forwards effect requests to the ParticleViewComponent of the scene it is given. Player looks
 * that component up anew for each request and throws when it is missing; as this happens inside
 * the coroutines, the exception lands in their task. The currency fly also starts a sound, picked
 * by type from the audio table.
 */
#include "ui/media/ParticleHelper.h"

#include "platform/ParticleSystem.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/ParticleViewComponent.h"

#include <stdexcept>

namespace Quarvel {

Ref<ParticleViewComponent> ParticleHelper::Player(EntityScene& scene) {
    auto* player = scene.GetComponent<ParticleViewComponent>();
    if (player == nullptr) throw std::logic_error("ParticleHelper: the scene has no ParticleViewComponent");
    return Ref<ParticleViewComponent>(player);
}

KivTask<> ParticleHelper::PlayOnce(Ref<EntityScene> scene, std::string key, Platform::Node* parent) {
    co_await ParticleViewComponentSystem::PlayParticle(Player(*scene), std::move(key), parent);
}

KivTask<> ParticleHelper::PlayOnce(Ref<EntityScene> scene, std::string key, Platform::Vec3 position) {
    co_await ParticleViewComponentSystem::PlayParticle(Player(*scene), std::move(key), position);
}

KivTask<> ParticleHelper::PlayAnimVfx(Ref<EntityScene> scene, std::string key, Platform::Node* parent, Platform::Vec3 position) {
    co_await ParticleViewComponentSystem::PlayAnimVfx(Player(*scene), std::move(key), parent, position);
}

// The reference points into the loaded tables, so it must not be kept beyond their lifetime. The
// tables have to be loaded before the call.
const std::string& ParticleHelper::FlySound(CurrencyType type) {
    const auto& audio = TableConfigHelper::RequireLoaded<std::logic_error>("ParticleHelper: no tables").tables->TbAudioConfig;
    return type == CurrencyType::Money ? audio.GetMoneySound : audio.GetGemSound;
}

KivTask<> ParticleHelper::PlayFlyCurrency(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, int number,
                                          CurrencyType type) {
    // Looked up before the sound starts, so a scene without an effect player fails without having
    // made a noise.
    Ref<ParticleViewComponent> player = Player(*scene);
    // Without an audio player the fly still runs, just silently. FlySound is not reached then, so
    // this method does not ask for the tables either.
    if (AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::StartSound(*audio, FlySound(type));
    co_await ParticleViewComponentSystem::PlayFlyCurrency(player, start, end, number, type);
}

KivTask<> ParticleHelper::PlayFlyText(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, double value,
                                      std::string textFormat, bool /*isMoney*/) {
    co_await ParticleViewComponentSystem::PlayFlyText(Player(*scene), start, end, value, std::move(textFormat));
}

KivTask<> ParticleHelper::PlayFlyImage(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, std::string key,
                                       bool circle) {
    co_await ParticleViewComponentSystem::PlayFlyImage(Player(*scene), start, end, std::move(key), circle);
}

void ParticleHelper::SetSpeed(Platform::ParticleSystem* particleSystem, float multiplier) {
    if (particleSystem != nullptr) particleSystem->SetSimulationSpeed(multiplier);
}

} // namespace Quarvel
