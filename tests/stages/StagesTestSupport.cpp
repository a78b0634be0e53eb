/*
 * Turns the chapters' events into short lines of text that tests can count, and offers lookups by
 * row id and shortcuts through races. The constructor hands the recorders to the game, so they are
 * registered when it boots; from then on a published event passes through its recorder to the
 * matching Describe, and the text is added to one trace. That trace is shared by the whole test
 * program and emptied at each boot. The lookups throw when nothing is found, since they return
 * references and have no null to give.
 */
#include "StagesTestSupport.h"

#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/TypeRegistry.h"
#include "stages/StageEvents.h"
#include "support/FeatureGame.h"

#include <algorithm>
#include <stdexcept>

using namespace Quarvel;

namespace StagesTest {

namespace {

// An event may carry no sub-stage; it is then written as "none" and not dereferenced.
std::string Id(const Ref<SubStage>& sub) { return sub ? std::to_string(sub->configId) : "none"; }

std::string Describe(const WinStageEvent& e) { return "win " + Id(e.data) + (e.showUI ? " ui" : ""); }
std::string Describe(const LoseStageEvent& e) { return "lose " + Id(e.data); }
std::string Describe(const ShowStageEvent& e) { return "show " + Id(e.data); }
std::string Describe(const HideStageEvent& e) { return "hide " + Id(e.data); }
std::string Describe(const StageRepeatEvent&) { return "repeat"; }
std::string Describe(const StageBreakDifficultyEvent&) { return "break"; }
std::string Describe(const ActiveChapterComponentEvent&) { return "active"; }
std::string Describe(const StageCoolDownFinishEvent&) { return "cooldown"; }
std::string Describe(const VenueCardTimerStartEvent&) { return "card start"; }
std::string Describe(const VenueCardTimerStopEvent&) { return "card stop"; }
std::string Describe(const ChapterUnlockWorldEnvironmentEvent& e) {
    return "unlock " + (e.data ? std::to_string(e.data->configId) : std::string("none"));
}
std::string Describe(const SetCurrentChapterEvent& e) {
    return "select " + (e.data ? std::to_string(e.data->currentChapterId) : std::string("none"));
}

struct Traced {
    // The type of the event picks the Describe overload. Ordinary name lookup sees only overloads
    // declared above this template, so a new one belongs above it too.
    static void Add(const auto& e) { Trace().push_back(Describe(e)); }
};

template <class E>
using Record = TestSupport::TraceEvent<Traced, E>;

// An event missing from this list leaves no entry, and a test counting it would simply get 0. A
// new event needs both a Describe and a line here.
void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<WinStageEvent>>();
    r.Event<Record<LoseStageEvent>>();
    r.Event<Record<ShowStageEvent>>();
    r.Event<Record<HideStageEvent>>();
    r.Event<Record<StageRepeatEvent>>();
    r.Event<Record<StageBreakDifficultyEvent>>();
    r.Event<Record<ActiveChapterComponentEvent>>();
    r.Event<Record<StageCoolDownFinishEvent>>();
    r.Event<Record<VenueCardTimerStartEvent>>();
    r.Event<Record<VenueCardTimerStopEvent>>();
    r.Event<Record<ChapterUnlockWorldEnvironmentEvent>>();
    r.Event<Record<SetCurrentChapterEvent>>();
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int Count(const std::string& entry) { return TestSupport::CountIn(Trace(), entry); }

StagesGame::StagesGame() {
    // Has to be set before Start, as the boot is what carries out the registrations.
    game.extraRegistrations = {&RegisterRecords};
}

bool StagesGame::Start() {
    // Cleared before the boot and not after it, so events published during the start-up remain in
    // the trace that the test sees.
    Trace().clear();
    return TestSupport::StartGame(game);
}

bool StagesGame::Restart() {
    // The old game is shut down first, so references to its scene, chapters or windows must be
    // fetched again afterwards.
    game.Shutdown();
    return Start();
}

EntityScene& StagesGame::Current() { return TestSupport::CurrentScene(); }

ChapterComponent& StagesGame::Chapters() {
    auto* chapters = Current().GetComponent<ChapterComponent>();
    if (chapters == nullptr) throw std::logic_error("the current scene has no ChapterComponent");
    return *chapters;
}

Chapter& StagesGame::ChapterOf(int32_t id) {
    Chapter* chapter = ChapterComponentSystem::Get(Chapters(), id);
    if (chapter == nullptr) throw std::logic_error("no chapter " + std::to_string(id));
    return *chapter;
}

Stage& StagesGame::StageOf(int32_t id) {
    // Stages are held per chapter, so each chapter is asked in turn; the caller need not know
    // where a stage belongs.
    for (auto& [chapterId, chapter] : Chapters().childDict)
        if (Stage* stage = StageComponentSystem::Get(*ChapterSystem::GetStageComponent(*chapter), id)) return *stage;
    throw std::logic_error("no stage " + std::to_string(id));
}

SubStage& StagesGame::SubOf(int32_t id) {
    // The dictionary is keyed by entity id, which is not the row id, so the entries are searched
    // by their configId.
    for (auto& [entityId, sub] : Chapters().subStageDict)
        if (sub->configId == id) return *sub;
    throw std::logic_error("no sub-stage " + std::to_string(id));
}

void StagesGame::WinRace(SubStage& sub) {
    // Win is called as if a race were running, but without the real way in: no fuel is paid and no
    // window opens. LoseRace does the same.
    sub.isStart = true;
    SubStageSystem::Win(sub, true);
}

void StagesGame::LoseRace(SubStage& sub) {
    sub.isStart = true;
    SubStageSystem::Lose(sub);
}

void StagesGame::CompleteStage(Stage& stage) {
    for (auto& [id, sub] : stage.childDict) {
        WinRace(*sub);
        // Done inside the loop, so that no race meets a cool-down left by the one before, and
        // after the last race too. It ends the cool-downs of all chapters, so a test that needs
        // one running must start it afterwards.
        FinishAllCoolDowns();
    }
}

void StagesGame::FinishAllCoolDowns() { ChapterComponentSystem::FinishCoolDownTimer(Chapters()); }

} // namespace StagesTest
