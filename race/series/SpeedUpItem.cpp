/*
 * Init hands the pad its spline and strength, SetPos puts it on that spline, and the trigger
 * callback then passes the strength to the car's SpeedUpByForce.
 */
#include "race/series/SpeedUpItem.h"

#include "platform/Collider.h"
#include "platform/Node.h"
#include "platform/SplineProjector.h"
#include "race/series/GemRaceItem.h"
#include "race/series/RaceCarController.h"

namespace Quarvel {

namespace {

// The tag is tested first, so a bot, which the race manager tags AICar, gives null and gets no
// push.
RaceCarController* PlayerCarOf(Platform::Collider& other) {
    if (!other.GetNode().CompareTag("PlayerCar")) return nullptr;
    return other.GetNode().GetComponent<RaceCarController>();
}

} // namespace

void SpeedUpItem::Awake() {
    if (splineProjector == nullptr) splineProjector = GetNode().GetComponent<Platform::SplineProjector>();
}

void SpeedUpItem::Init(Platform::Spline* spline, int32_t itemValue) {
    if (splineProjector == nullptr) return;
    splineProjector->SetSpline(spline);
    value = itemValue;
}

// Does nothing until Init has set a spline.
void SpeedUpItem::SetPos(float progress) {
    if (splineProjector != nullptr && splineProjector->GetSpline() != nullptr) PlaceOnSpline(GetNode(), *splineProjector->GetSpline(), progress, radius);
}

void SpeedUpItem::OnTriggerStay(Platform::Collider& other) {
    if (RaceCarController* car = PlayerCarOf(other)) car->SpeedUpByForce(static_cast<float>(value));
}

} // namespace Quarvel
