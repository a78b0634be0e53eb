#pragma once
// The events of the map, chapters and stages. Until those are built nothing publishes them.
#include "core/Ref.h"
#include "stages/Chapter.h"
#include "stages/SubStage.h"

namespace Quarvel {

// The chapter gate opened.
struct ActiveChapterComponentEvent {};
// A stage was shown.
struct ShowStageEvent {};
// The venue-card timer started.
struct VenueCardTimerStartEvent {};
// A stage race was won, after the stage and chapter records were updated.
struct WinStageEvent {
    Ref<SubStage> data;
    bool showUI = false;
};
// A race of the chapter was won; before WinStageEvent.
struct ChapterUnlockWorldEnvironmentEvent {
    Ref<Chapter> data;
};
// The last race of a stage that is not Inferno ended.
struct StageBreakDifficultyEvent {};
// The last race of an Inferno stage ended.
struct StageRepeatEvent {};

} // namespace Quarvel
