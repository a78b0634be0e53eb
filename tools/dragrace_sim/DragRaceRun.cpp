/*
 * Races two cars on a private host and turns the outcome into printable lines. RunRace wires both
 * cars to a manager, lets one behaviour tap for the player and another watch the bot, then runs
 * frames of one fixed step until both cars finish or the time limit is met. Both behaviours append
 * straight into the result's shift lists during the race, while times and counters are copied out
 * at the end. Describe only formats that result.
 */
#include "DragRaceRun.h"

#include "platform/Host.h"
#include "platform/Node.h"
#include "race/RaceHelper.h"
#include "race/RacerInput.h"
#include "race/drag/TrackRaceManager.h"
#include "race/drag/TrackCarController.h"

#include <cstdio>

namespace DragRaceSim {

using namespace Quarvel;

namespace {

constexpr double MaxSeconds = 600; // a race that never ends is cut here

std::string ZoneName(ShiftType zone) {
    switch (zone) {
    case ShiftType::None: return "None";
    case ShiftType::Orange: return "Orange";
    case ShiftType::Green: return "Green";
    case ShiftType::Red: return "Red";
    }
    return "?";
}

// Taps for the player before the cars move: the window's taps land between steps.
class PolicyDriver final : public Platform::Behaviour {
    PLATFORM_COMPONENT(PolicyDriver, Platform::Behaviour)
public:
    PolicyDriver() { executionOrder = -1; }
    TrackCarController* car = nullptr;
    const DocStageConfig* config = nullptr;
    Policy policy = Policy::GreenCentre;
    Platform::Random random;
    Aim aim;
    std::vector<Shift>* shifts = nullptr;

    // The pointers are used without a check, so car, config and shifts must be set before the
    // first frame runs.
    void FixedUpdate() override {
        if (!car->IsPlaying() || !RaceHelper::CanShiftGear(*config, car->GetTurnValue(), car->currentGear)) return;
        const float needle = car->GetTurnValue();
        if (!Reached(*config, aim, needle, car->currentGear)) return;
        // The zone is read before the tap, since it belongs to the gear being left. The record
        // below reads currentGear after the tap, so it holds the gear entered.
        const ShiftType zone = RaceHelper::GetShiftGearType(*config, needle, car->currentGear);
        car->Gear(zone);
        shifts->push_back(Shift{car->currentGear, car->raceFinishTime, zone});
        // A new aim is taken only after a tap, so the random policy keeps one target through a
        // whole gear instead of drawing at each step.
        aim = AimOf(policy, random);
    }
};

// Notes the bot's shifts after the cars have moved, from its counters.
class BotWatcher final : public Platform::Behaviour {
    PLATFORM_COMPONENT(BotWatcher, Platform::Behaviour)
public:
    BotWatcher() { executionOrder = 5; }
    TrackCarController* car = nullptr;
    std::vector<Shift>* shifts = nullptr;
    int gear = 1, perfect = 0;

    void FixedUpdate() override {
        if (car->currentGear == gear) return;
        gear = car->currentGear;
        // A perfectCount that moved since the last noted shift means Green, and anything else is
        // noted as Orange. From gear 1 and count 0, a step showing gear 2 and count 1 is noted as
        // Green; gear 3 with the count still 1 is then Orange.
        ShiftType zone = car->perfectCount != perfect ? ShiftType::Green : ShiftType::Orange;
        perfect = car->perfectCount;
        shifts->push_back(Shift{gear, car->raceFinishTime, zone});
    }
};

} // namespace

RaceResult RunRace(const RaceSetup& setup) {
    // Declared before the host so that it outlives the behaviours, which hold pointers into its
    // shift lists.
    RaceResult result;
    Platform::Host host;
    host.CreateNode("Global")->AddComponent<RacerInput>();
    auto* player = host.CreateNode("Player")->AddComponent<TrackCarController>();
    auto* bot = host.CreateNode("Opponent")->AddComponent<TrackCarController>();
    auto* manager = host.CreateNode("SimpleRaceManager")->AddComponent<TrackRaceManager>();
    auto* driver = host.CreateNode("Policy")->AddComponent<PolicyDriver>();
    auto* watcher = host.CreateNode("Watcher")->AddComponent<BotWatcher>();
    player->SetData(TrackCarData{setup.config, setup.playerSpeed, false, setup.trackLength, true});
    bot->SetData(TrackCarData{setup.config, setup.botSpeed, true, setup.trackLength, true});
    manager->InitCars(*player, *bot, setup.raceSeed);

    driver->car = player;
    driver->config = setup.config;
    driver->policy = setup.shift;
    driver->random.SetSeed(setup.policySeed);
    driver->shifts = &result.player.shifts;
    watcher->car = bot;
    watcher->shifts = &result.bot.shifts;

    manager->FinishTime();
    // The window's launch timing replaces the go's Green.
    result.launch = AimOf(setup.launch, driver->random).zone;
    player->SetAcceleration(result.launch);
    // This is the second aim taken from the policy's generator, after the launch. Swapping the two
    // would change the race that a seed replays under the random policy.
    driver->aim = AimOf(setup.shift, driver->random);

    const double step = Platform::Host::FixedDeltaTime();
    while (!(player->isFinished && bot->isFinished) && result.simulatedSeconds < MaxSeconds) {
        host.RunFrames(1, step);
        result.simulatedSeconds += step;
    }
    result.playerWon = manager->HasOutcome() && manager->PlayerWon();
    for (auto [car, out] : {std::pair{player, &result.player}, std::pair{bot, &result.bot}}) {
        // A car still running when the time limit ends the loop reports its expected time instead.
        out->time = car->isFinished ? car->raceFinishTime : car->ExpectedFinishTime();
        out->perfect = car->perfectCount;
        out->great = car->greatCount;
        out->hit = car->hitCount;
    }
    return result;
}

std::vector<std::string> Describe(const RaceResult& r) {
    std::vector<std::string> lines;
    char buf[160];
    lines.push_back("  launch " + ZoneName(r.launch));
    for (auto [who, car] : {std::pair{"player", &r.player}, std::pair{"opponent", &r.bot}}) {
        for (const Shift& s : car->shifts) {
            std::snprintf(buf, sizeof buf, "  %s gear %d at %.3f s %s", who, s.gear, s.time, ZoneName(s.zone).c_str());
            lines.emplace_back(buf);
        }
    }
    for (auto [who, car] : {std::pair{"player", &r.player}, std::pair{"opponent", &r.bot}}) {
        std::snprintf(buf, sizeof buf, "  %s finish %.3f s, perfect %d, great %d, hit %d", who, car->time, car->perfect, car->great,
                      car->hit);
        lines.emplace_back(buf);
    }
    lines.push_back(std::string("  winner ") + (r.playerWon ? "player" : "opponent"));
    return lines;
}

} // namespace DragRaceSim
