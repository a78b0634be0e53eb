#include "stages/view/LoopMapView.h"

namespace Quarvel {

void LoopMapViewSystem::Load(LoopMapView&, Platform::Node*) {}

float LoopMapViewSystem::GetLoopSpeed(const LoopMapView&) { return 0.0f; }

} // namespace Quarvel
