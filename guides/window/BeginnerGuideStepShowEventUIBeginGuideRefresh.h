#pragma once
// What a running guide step shows: the mask with the holes it points through, the finger and the
// arrows, and the small changes to the board, the main screen and the new-part window; and what
// its end takes away. A presentation still loading when its step ends stops building.
#include "core/AEvent.h"
#include "core/KivTask.h"
#include "guides/BeginnerGuideEvents.h"

#include <cstdint>

namespace Quarvel {

class ESMergeGrid;
class EntityScene;

class BeginnerGuideStepShowEventUIBeginGuideRefresh final : public AEvent<BeginnerGuideStepShowEvent> {
public:
    // The board's cell widget of the first unlocked cell, in board order, holding the part;
    // null when none does or the board window was never made.
    static ESMergeGrid* GetItemGrid(EntityScene& scene, int32_t itemId);

protected:
    KivTask<> Run(EntityScene& scene, BeginnerGuideStepShowEvent a) override;
};

class BeginnerGuideStepHideEventUIBeginGuideRefresh final : public AEvent<BeginnerGuideStepHideEvent> {
protected:
    KivTask<> Run(EntityScene& scene, BeginnerGuideStepHideEvent a) override;
};

} // namespace Quarvel
