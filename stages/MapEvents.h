#pragma once
// A map's entry and hiding; published awaited, so the publisher goes on once every handler is done.
#include "core/Ref.h"
#include "stages/Map.h"

namespace Quarvel {

struct EnterMapEvent {
    Ref<Map> data;
};
struct HideMapEvent {
    Ref<Map> data;
};

} // namespace Quarvel
