/*
 * Places a collectible on the race spline and turns the player's contact with it into gems. Init
 * stores the spline, value, progress, side offset and race, and SetPos reads them back to place
 * the node, so Init has to come first. When a collider tagged PlayerCar that carries a
 * RaceCarController enters, the node is hidden, the particles and the sound are started, and the
 * value goes to the race if it is still alive.
 */
#include "race/series/GemRaceItem.h"

#include "core/EntitySceneHelper.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/Collider.h"
#include "platform/Node.h"
#include "platform/Spline.h"
#include "platform/SplineProjector.h"
#include "race/series/RaceCarController.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/ParticleHelper.h"

namespace Quarvel {

namespace {

RaceCarController* PlayerCarOf(Platform::Collider& other) {
    if (!other.GetNode().CompareTag("PlayerCar")) return nullptr;
    return other.GetNode().GetComponent<RaceCarController>();
}

} // namespace

void PlaceOnSpline(Platform::Node& item, const Platform::Spline& spline, float progress, float offset) {
    // The second sample gives the direction to face and is also where the item ends up: progress
    // 0.5 places it at 0.51.
    const Platform::Vec3 a = spline.Evaluate(progress), b = spline.Evaluate(progress + 0.01);
    const Platform::Quat look = Platform::Quat::LookRotation(b - a);
    const Platform::Node* parent = item.Parent();
    // Taking out the parent's rotation makes the world rotation equal `look`. It must be set
    // before the position, because Right() is read from it.
    item.SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * look : look);
    item.SetPosition(b + item.Right() * offset);
}

void GemRaceItem::Awake() {
    if (splineProjector == nullptr) splineProjector = GetNode().GetComponent<Platform::SplineProjector>();
}

void GemRaceItem::Init(Platform::Spline* spline, int32_t value, float progress, float offset, Race* race) {
    // Without a projector nothing is stored, and SetPos then does nothing either.
    if (splineProjector == nullptr) return;
    splineProjector->SetSpline(spline);
    value_ = value;
    progress_ = progress;
    radius_ = offset;
    race_ = race != nullptr ? Ref<Race>(*race) : Ref<Race>();
    if (auto* ids = GetNode().GetComponent<SceneObjectEntityIdComponent>()) ids->Set(race);
}

void GemRaceItem::SetPos() {
    if (splineProjector != nullptr && splineProjector->GetSpline() != nullptr) PlaceOnSpline(GetNode(), *splineProjector->GetSpline(), progress_, radius_);
}

Race* GemRaceItem::GetRace() const {
    if (GetNode().GetComponent<SceneObjectEntityIdComponent>() == nullptr || !race_ || race_->IsDisposed()) return nullptr;
    return race_.get();
}

void GemRaceItem::PlayVFX() {
    GetNode().SetActive(false);
    Race* race = GetRace();
    // A race that is gone skips only the particles; the sound depends on the audio player and the
    // tables alone.
    if (EntityScene* scene = race != nullptr ? EntitySceneHelper::DomainScene(*race) : nullptr)
        ParticleHelper::PlayOnce(Ref<EntityScene>(*scene), "RoundHitYellow", GetNode().Position()).Coroutine();
    AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance;
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    if (player != nullptr && tables != nullptr && tables->tables != nullptr)
        AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*player), tables->tables->TbAudioConfig.GetGemSound).Coroutine();
}

void GemRaceItem::OnTriggerEnter(Platform::Collider& other) {
    if (PlayerCarOf(other) == nullptr) return;
    PlayVFX();
    if (Race* race = GetRace()) RaceSystem::AddGem(*race, value_);
}

} // namespace Quarvel
