#pragma once
#include "core/AEvent.h"
#include "stages/StageEvents.h"

namespace Quarvel {

// The race gate opened: the main screen's race button shows, with its finger.
class ActiveChapterComponentEventESSelectStageBtnRefresh final : public AEvent<ActiveChapterComponentEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ActiveChapterComponentEvent a) override;
};

} // namespace Quarvel
