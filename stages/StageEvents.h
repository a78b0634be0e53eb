#pragma once
// The events of the chapters, stages and sub-stages.
#include "core/Ref.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"

namespace Quarvel {

// A started race was won, after the stage and chapter records were updated.
struct WinStageEvent {
    Ref<SubStage> data;
    bool showUI = false;
};
// A started race was lost.
struct LoseStageEvent {
    Ref<SubStage> data;
};
// The sub-stage's race scene is shown.
struct ShowStageEvent {
    Ref<SubStage> data;
};
// The sub-stage's race scene is left.
struct HideStageEvent {
    Ref<SubStage> data;
};
// A race of the last sub-stage of an Inferno stage ended.
struct StageRepeatEvent {};
// A race of the last, complete sub-stage of a stage that is not Inferno ended.
struct StageBreakDifficultyEvent {};
// The race gate opened.
struct ActiveChapterComponentEvent {};
// A stage's cool-down ended (also, at load, for every stage without one).
struct StageCoolDownFinishEvent {};
// A venue card started while none ran.
struct VenueCardTimerStartEvent {};
// The venue card ran out (also, at load, when none runs).
struct VenueCardTimerStopEvent {};
// A race of the chapter was won; before WinStageEvent.
struct ChapterUnlockWorldEnvironmentEvent {
    Ref<Chapter> data;
};
// The selected chapter changed.
struct SetCurrentChapterEvent {
    Ref<ChapterComponent> data;
};

} // namespace Quarvel
