#pragma once
// Published on the event bus for the item widget's domain scene when an accepted drag of it
// begins and when it ends; data is the dragged item widget.
#include "core/Entity.h"
#include "core/Ref.h"

namespace Quarvel {

struct MergeGridItemBeginDragEvent {
    Ref<Entity> data;
};

struct MergeGridItemEndDragEvent {
    Ref<Entity> data;
};

} // namespace Quarvel
