#pragma once
// The beginner guide on a booted core: the game's classes, a client scene with its wait and the
// handler registry, a current scene with the world and the player (board, stats, first car).
// A Poke on the dynamic bus reaches the waiting guide (Check) and then the running step (step
// Check); the board's draw and new-part events reach the step through the game's own triggers.
// Shows and hides are traced as "show N" and "hide N".
#include "blocks/values/GameStatsComponent.h"
#include "cars/Unit.h"
#include "core/EntityScene.h"
#include "guides/BeginnerGuide.h"
#include "guides/BeginnerGuideComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "support/TempFolder.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GuideTest {

using Strings = std::vector<std::string>;

// A trigger on the dynamic bus: nothing but its arrival counts.
struct Poke {};

// "show N" and "hide N" for the steps' presentation events, in order.
Strings& Trace();
// Called at each hide event, once the step has undone its changes; empty by default.
std::function<void(const Quarvel::BeginnerGuideStep&)>& OnHide();

class BeginnerGuideFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The shipped tables with the step rows edited.
    static std::vector<Platform::ResourceFile> StepRows(const std::function<void(std::vector<Quarvel::DocBeginnerGuideStep>&)>& edit);
    static std::vector<Platform::ResourceFile> GuideRows(const std::vector<Quarvel::DocBeginnerGuide>& rows);
    // A new game on these tables, with an empty save folder.
    void Fresh(std::vector<Platform::ResourceFile> assets);
    // Writes the save, tears the game down (cancelling a running chain) and boots on the file,
    // on other tables when given.
    void Reboot(std::optional<std::vector<Platform::ResourceFile>> assets = std::nullopt);
    std::vector<uint8_t> SaveBytes();

    Quarvel::EntityScene& Client() { return *client; }
    Quarvel::EntityScene& Current() { return *current; }
    Quarvel::Unit& Player() { return *player; }
    Quarvel::BeginnerGuideComponent& Guides();
    Quarvel::BeginnerGuide& Guide(int32_t configId = 1);
    Quarvel::BeginnerGuideStep& Step(int32_t configId, int32_t guideId = 1);
    Quarvel::MergeGridComponent& Board();
    Quarvel::MergeLevelComponent& Level();
    const Quarvel::Tables& Tables();
    Quarvel::MergeGrid& Cell(int32_t id);
    Quarvel::Ref<Quarvel::MergeGrid> R(int32_t id) { return Quarvel::Ref<Quarvel::MergeGrid>(Cell(id)); }
    // A part of that id put in the cell.
    void Put(int32_t cellId, int32_t itemId);
    void SetFlag(Quarvel::GameStatsType type);

    // A trigger: the guide's check, then the running step's.
    void Trigger();
    // The board's events on the dynamic bus as a draw and a new part publish them.
    void DrawnEvent();
    void NewPartEvent();
    void Frames(int n);
    // The guide started as the merge window's show starts it, through the stand-in trigger.
    void StartGuide() { Trigger(); }

    Platform::LogCapture log;
    int expectedErrors = 0;
    int expectedWarnings = 0;

private:
    void Boot();

    std::optional<TestSupport::TempFolder> dir;
    std::vector<Platform::ResourceFile> assets_;
    std::unique_ptr<Platform::Host> host_;
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::Unit* player = nullptr;
};

} // namespace GuideTest
