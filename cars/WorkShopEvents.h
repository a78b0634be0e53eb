#pragma once
// The workshop's events, published on the workshop's domain scene.
#include "cars/WorkShop.h"
#include "core/Ref.h"

namespace Quarvel {

struct ShowWorkShopEvent {
    Ref<WorkShop> data;
};
struct HideWorkShopEvent {
    Ref<WorkShop> data;
};
struct WorkShopUnlockEvent {
    Ref<WorkShop> data;
};
struct WorkShopFeatureActiveEvent {};

} // namespace Quarvel
