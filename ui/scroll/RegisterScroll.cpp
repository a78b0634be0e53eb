/*
 * Passes the registry to the static Register of each scroll and grid behaviour; a new behaviour
 * needs its own call here to be registered along with them.
 */
#include "ui/scroll/RegisterScroll.h"

#include "platform/ComponentRegistry.h"
#include "ui/scroll/GirdScrollView.h"
#include "ui/scroll/GridLayoutControl.h"
#include "ui/scroll/LoopMenuControl.h"
#include "ui/scroll/LoopVerticalScrollView.h"

namespace Quarvel {

void RegisterScrollComponents(Platform::ComponentRegistry& registry) {
    LoopVerticalScrollView::Register(registry);
    GirdScrollView::Register(registry);
    LoopMenuControl::Register(registry);
    GridLayoutControl::Register(registry);
}

} // namespace Quarvel
