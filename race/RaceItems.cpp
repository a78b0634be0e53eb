/*
 * Turns car contacts on the track into race effects: a trigger that spawns obstacles, gems that
 * are collected, zones that push a car forward and obstacles that get knocked aside. Gems and
 * speed-up items share one path: Awake finds the projector, Init hands it the spline, and SetPos
 * then places the node through PlaceOnSpline, so Init has to come before SetPos. Gems, speed-ups
 * and the spawn trigger answer only to the player's car, while obstacles also react to AI cars.
 */
#include "race/GemRaceItem.h"
#include "race/ObstacleCrash.h"
#include "race/ObstacleCreateTrigger.h"
#include "race/SpeedUpItem.h"

#include "core/LogPrinter.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/EntitySceneHelper.h"
#include "platform/Collider.h"
#include "platform/Node.h"
#include "platform/Rigidbody.h"
#include "platform/Spline.h"
#include "platform/SplineProjector.h"
#include "platform/TweenAnimation.h"
#include "race/RaceCarController.h"
#include "race/RaceManager.h"
#include "race/SplineRaceManager.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/ParticleHelper.h"

namespace Quarvel {

namespace {

// Null also for a tagged node that has no RaceCarController of its own, so callers need a single
// check.
RaceCarController* PlayerCarOf(Platform::Collider& other) {
    if (!other.GetNode().CompareTag("PlayerCar")) return nullptr;
    return other.GetNode().GetComponent<RaceCarController>();
}

} // namespace

// The direction comes from two samples 0.01 apart, and the item sits at the second one: progress
// 0.5 places it at 0.51. The rotation must be set before the position, because Right() is read
// from the new rotation to apply the sideways offset.
void PlaceOnSpline(Platform::Node& item, const Platform::Spline& spline, float progress, float offset) {
    const Platform::Vec3 a = spline.Evaluate(progress), b = spline.Evaluate(progress + 0.01);
    const Platform::Quat look = Platform::Quat::LookRotation(b - a);
    const Platform::Node* parent = item.Parent();
    // Only a local rotation is set, so the parent's rotation is divided out to leave the item
    // facing along the track in world space.
    item.SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * look : look);
    item.SetPosition(b + item.Right() * offset);
}

void ObstacleCreateTrigger::OnEnable() {
    // The cast leaves null when the scene's race manager is of another kind; OnTriggerEnter then
    // logs an error and spawns nothing.
    raceManager = dynamic_cast<SplineRaceManager*>(RaceManager::FindInScene());
    spawnTrans = GetNode().Child(0);
    // Enabling the component again re-arms the trigger for one more spawn.
    enable = true;
}

void ObstacleCreateTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (raceManager == nullptr || spawnTrans == nullptr) {
        LogPrinter::Error("raceManager or spawnTrans is null");
        return;
    }
    if (!enable || !other.GetNode().CompareTag("PlayerCar")) return;
    SplineRaceManager::InitObstacles(Platform::Handle<SplineRaceManager>(raceManager), spawnTrans, radius).Coroutine();
    enable = false;
}

void GemRaceItem::Awake() {
    if (splineProjector == nullptr) splineProjector = GetNode().GetComponent<Platform::SplineProjector>();
}

// Without a projector nothing is stored, so the earlier value and race stay. The node does not
// move until SetPos.
void GemRaceItem::Init(Platform::Spline* spline, int32_t value, float progress, float offset, Race* race) {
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

// The effect needs a live race to find its scene; the sound plays without one.
void GemRaceItem::PlayVFX() {
    GetNode().SetActive(false);
    Race* race = GetRace();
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
    // PlayVFX has already deactivated the node, so GetRace must keep working on an inactive one.
    // Without a live race the gem still disappears but adds nothing.
    if (Race* race = GetRace()) RaceSystem::AddGem(*race, value_);
}

void SpeedUpItem::Awake() {
    if (splineProjector == nullptr) splineProjector = GetNode().GetComponent<Platform::SplineProjector>();
}

void SpeedUpItem::Init(Platform::Spline* spline, int32_t itemValue) {
    if (splineProjector == nullptr) return;
    splineProjector->SetSpline(spline);
    value = itemValue;
}

void SpeedUpItem::SetPos(float progress) {
    if (splineProjector != nullptr && splineProjector->GetSpline() != nullptr) PlaceOnSpline(GetNode(), *splineProjector->GetSpline(), progress, radius);
}

// The push repeats for as long as the car stays inside.
void SpeedUpItem::OnTriggerStay(Platform::Collider& other) {
    if (RaceCarController* car = PlayerCarOf(other)) car->SpeedUpByForce(static_cast<float>(value));
}

void ObstacleCrash::Awake() {
    if (physicsBody == nullptr) physicsBody = GetNode().GetComponent<Platform::Rigidbody>();
    if (crashAnim == nullptr) crashAnim = GetNode().GetComponentInChildren<Platform::TweenAnimation>(true);
}

void ObstacleCrash::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::Node& other = collision.collider->GetNode();
    if (!other.CompareTag("PlayerCar") && !other.CompareTag("AICar")) return;
    RaceCarController* hitter = other.GetComponent<RaceCarController>();
    if (hitter == nullptr) return;
    // While the crash animation plays, further hits skip the knock but still slow the hitter.
    // Without an animation each hit knocks again.
    if (crashAnim == nullptr || !crashAnim->IsPlaying()) {
        if (RaceCarController* own = GetNode().GetComponentInParent<RaceCarController>()) own->DisableControls();
        // The contact's side in local space picks the direction: x = -0.4, a hit on the left,
        // pushes right with +KnockForce. With no contacts x is 0, which pushes left.
        const float localX = collision.contactCount > 0 ? GetNode().InverseTransformPoint(collision.contacts[0].point).x : 0.f;
        if (crashAnim != nullptr) crashAnim->DoRestart();
        if (physicsBody != nullptr)
            physicsBody->AddForce(GetNode().Right() * (localX < 0 ? KnockForce : -KnockForce), Platform::ForceMode::Impulse);
    }
    hitter->SpeedDownByForce(forceValue);
}

} // namespace Quarvel
