#pragma once
// A part merged for the first time gets its button on the main screen while that screen is open;
// otherwise its saved id brings the button back later.
#include "core/AEvent.h"
#include "merge/MergeEvents.h"

namespace Quarvel {

class NewMergeItemEventEventShowNewItemWindow final : public AEvent<NewMergeItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, NewMergeItemEvent a) override;
};

} // namespace Quarvel
