/*
 * Plays one chase on a host without a player and returns its log and result. RunChase shows the
 * level, finds the scene's manager, hooks a logger to it as observer and steps the host at a fixed
 * rate, feeding in the script's lines as they fall due. Lane drags go through a slider built here,
 * so they take the control's own path to the car. The level has to be shown before its view and
 * manager can be found, and it is hidden again at the end.
 */
#include "ChaseRun.h"

#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "escape/CarSliderControl.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/view/CityEscapeView.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "tables/Tables.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace ChaseSim {

using namespace Quarvel;

namespace {

// The two belong together: 50 steps of 0.02 s make the one second between the regular log lines.
// Change one and the other must follow.
constexpr double Step = 0.02;
constexpr int StepsPerSecond = 50;
constexpr float TrackWidth = 500, HandleWidth = 40;

// Writes the run's lines: each event and a line a second, prefixed with the time, the place,
// the distance and the lane.
class Logger final : public ChaseObserver {
public:
    // Keeps references only, so the manager and the result must outlive it. The run loop sets
    // `now` before each frame, and the events of that frame are stamped with it.
    Logger(CityEscapeManager& m, ChaseResult& r) : manager(m), result(r) {}
    CityEscapeManager& manager;
    ChaseResult& result;
    double now = 0;

    void Line(const std::string& what) {
        const PlayerController* p = manager.playerController;
        char buf[200];
        std::snprintf(buf, sizeof buf, "%.1f s %d/%zu %.1f/%.0f lane %c%s%s", now, p->rank, manager.cars.size(), p->distance(),
                      manager.TotalDistance(), p->isRight ? 'R' : 'L', what.empty() ? "" : " ", what.c_str());
        result.lines.emplace_back(buf);
    }
    void Score(const ChaseEvent& e) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "+%lld %s", static_cast<long long>(e.points), ScoreTypeName(e.score));
        Line(buf);
    }
    void OnChaseEvent(const ChaseEvent& e) override {
        const char* side = e.isRight ? "R" : "L";
        switch (e.kind) {
        case ChaseEvent::Kind::Spawn: Line(std::string("traffic ") + side); break;
        case ChaseEvent::Kind::CurveWarning: Line(std::string("curve ahead ") + side); break;
        case ChaseEvent::Kind::CurveStart: Line(std::string("curve ") + side); break;
        case ChaseEvent::Kind::CurveEnd: Line(std::string("curve end ") + side); break;
        case ChaseEvent::Kind::Score: Score(e); break;
        case ChaseEvent::Kind::Police: Line("police"); break;
        case ChaseEvent::Kind::Helicopter: Line("helicopter"); break;
        case ChaseEvent::Kind::Finish: Line("finish, score " + std::to_string(e.points)); break;
        // Takes no line in the log.
        case ChaseEvent::Kind::NarrowTrack: break;
        }
    }
};

// The chase window's track with its handle: 200 units of travel to each side.
struct Slider {
    std::unique_ptr<Platform::Node> track = Platform::Node::CreateDetached("ES_TrackHandle");
    CarSliderControl* control = nullptr;

    explicit Slider(PlayerController& car) {
        track->AddComponent<Platform::RectTransform>()->sizeDelta = Platform::Vec2{TrackWidth, 60};
        Platform::Node* handle = track->AddChild("Handle");
        handle->AddComponent<Platform::RectTransform>()->sizeDelta = Platform::Vec2{HandleWidth, 60};
        control = track->AddComponent<CarSliderControl>();
        // The control is given its track and handle before Init ties it to the car.
        control->track = track.get();
        control->handle = handle;
        control->Init(&car);
    }
    // Turns a share into a place along the track, measured from its middle. With 200 units to each
    // side, 0 gives -200, 0.5 gives 0, 0.75 gives 100 and 1 gives 200.
    void DragTo(float share) {
        const float half = (TrackWidth - HandleWidth - 2 * control->offset) * 0.5f;
        // The drag begins where the handle is now, as a finger would take hold of it.
        control->BeginDragAt(control->handle->LocalPosition().x);
        control->DragAt(-half + share * 2 * half);
        control->EndDrag();
    }
};

void Apply(const InputLine& line, Slider& slider, CityEscape& level, Logger& log) {
    EntityScene* scene = UnitHelper::GetCurrentScene(level);
    if (line.kind == InputLine::Kind::Lane) {
        PlayerController& car = *log.manager.playerController;
        // Read before the drag, since the drag may itself change whether the car can switch lanes.
        const bool free = car.canChangeLine;
        slider.DragTo(line.share);
        char buf[64];
        if (free) std::snprintf(buf, sizeof buf, "drag %.2f, lane z %.1f", line.share, car._targetPos.z);
        else std::snprintf(buf, sizeof buf, "drag %.2f, blocked beside", line.share);
        log.Line(buf);
        return;
    }
    const int32_t prop = ItemHelper::LoadedTables().TbItemConfig.SpeedUpItemId;
    // The script does not depend on what the bag holds: one prop is added when there is none, so a
    // speed-up is not refused for want of a prop.
    if (BagHelper::GetPropCount(*scene, prop) < 1) BagHelper::Add(*scene, prop, 1);
    Unit* car = UnitHelper::GetMyCar(level);
    // Without a car nothing is used and the line is logged as refused.
    const bool used = car != nullptr && BagHelper::Use(*scene, prop, *car);
    log.Line(used ? "speedup" : "speedup refused");
}

void PayOut(CityEscape& level, ChaseResult& result) {
    const DocCityEscape& row = level.DocData();
    std::string rewards;
    for (const DocReward& reward : row.WinRewards) {
        rewards.push_back(' ');
        rewards += TableEnumText(reward.Type);
        rewards.push_back(' ');
        rewards += std::to_string(reward.Count);
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "pay-out:%s, race coins %d, money %.0f", rewards.c_str(), CityEscapeSystem::GetFinishReward(level),
                  CityEscapeSystem::GetMoneyReward(level));
    result.lines.emplace_back(buf);
}

} // namespace

// If the show does not complete or no manager is found, the result comes back with `started` not
// set and no log lines.
ChaseResult RunChase(Platform::Host& host, CityEscape& level, const InputScript& input) {
    ChaseResult result;
    // The run is set up as the game sets one up: the level's show, which its scene view hears.
    KivTask<> showing = CityEscapeSystem::Show(Ref<CityEscape>(level));
    // Waits at most 300 steps, 6 simulated seconds, for the show to complete.
    for (int i = 0; i < 300 && !showing.IsCompleted(); ++i) host.RunFrames(1, Step);
    if (!showing.IsCompleted()) return result;
    CityEscapeView* view = CityEscapeViewSystem::Of(&level);
    CityEscapeManager* manager = view == nullptr ? nullptr : view->cityEscapeManager.Get();
    if (manager == nullptr) {
        CityEscapeSystem::Hide(level);
        return result;
    }
    CityEscapeViewSystem::StartRace(*view);
    result.started = true;
    Logger log(*manager, result);
    // Set before the manager starts the race, so that events from the very start are logged too.
    manager->observer = &log;
    Slider slider(*manager->playerController);
    manager->StartRace();
    size_t next = 0;
    // Ends a race that does not finish by itself: a total time of 60 s allows 60 * 4 + 10 = 250 s.
    // A run stopped this way counts as not finished and gets no pay-out line.
    const double limit = static_cast<double>(manager->TotalTime()) * 4 + 10;
    for (int steps = 1; manager->isStart && log.now < limit; ++steps) {
        // All the lines due by now are applied before the frame runs. The small margin keeps a
        // line from slipping one step when its time and the step's differ by rounding alone.
        for (; next < input.lines.size() && input.lines[next].time <= log.now + 1e-9; ++next) Apply(input.lines[next], slider, level, log);
        // Multiplied out from the step number, so rounding errors do not add up over a long run.
        log.now = steps * Step;
        host.RunFrames(1, Step);
        // The frame may have ended the race, and then no regular line follows the finish.
        if (manager->isStart && steps % StepsPerSecond == 0) log.Line("");
    }
    result.simulatedSeconds = log.now;
    result.finished = !manager->isStart;
    result.place = manager->playerController->rank;
    result.cars = static_cast<int>(manager->cars.size());
    result.score = manager->playerController->totalScore;
    // The logger is a local of this function, so the manager must let go of it before the return.
    manager->observer = nullptr;
    if (result.finished) PayOut(level, result);
    CityEscapeSystem::Hide(level);
    host.RunFrames(1, Step);
    return result;
}

} // namespace ChaseSim
