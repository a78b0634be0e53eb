/*
 * Checks how worlds and their environments are unlocked, selected, shown and saved, mostly on
 * small hand-written tables instead of the shipped ones. A test starts on the game booted by the
 * fixture and may replace it through Fresh, or save and load it through Reboot. Both tear the
 * whole game down, so a reference taken earlier is dead afterwards; the accessors are called again
 * instead. Published events are compared through the shared trace, which each boot empties before
 * it builds the game.
 */
#include "WorldTestSupport.h"

#include "blocks/timers/WrapResetComponent.h"
#include "world/World.h"
#include "world/WorldDictComponent.h"
#include "world/WorldEnvironmentComponent.h"

using namespace Quarvel;
using WorldConfig::DocWorld;
using WorldConfig::DocWorldEnvironment;

namespace {

using E = WorldEnvironmentComponentSystem;

class WorldModelTest : public WorldTest::WorldFixture {
protected:
    // Worlds 1 → 2 → 3, world 1 on environments 10 → 11 → 12.
    void ThreeWorlds() {
        // A world row holds its id, the previous and next world and its first environment; an
        // environment row holds its id, its neighbours and its map id. A 0 ends a chain. Worlds 2
        // and 3 share environment 20, and the last argument makes world 1 the start.
        Fresh(WorldTest::WorldRows({{1, 0, 2, 10}, {2, 1, 3, 20}, {3, 2, 0, 20}},
                                   {{10, 0, 11, 1}, {11, 10, 12, 5}, {12, 11, 0, 6}, {20, 0, 0, 1}}, 1));
    }
    WorldEnvironmentComponent& Environments() { return *WorldSystem::GetEnvironment(CurrentWorld()); }
    // The ids come in the dictionary's own order, and the lists expected by the tests take that to
    // be ascending.
    std::vector<int32_t> Unlocked() {
        std::vector<int32_t> ids;
        for (const auto& [id, environment] : Environments().childDict)
            if (environment->isUnlock) ids.push_back(id);
        return ids;
    }
};

TEST_F(WorldModelTest, ANewGameMakesEveryWorldAndUnlocksAndSelectsTheFirst) {
    ThreeWorlds();
    WorldDictComponent& dict = *WorldComponentSystem::GetChildDict(Worlds());
    EXPECT_EQ(WorldDictComponentSystem::GetValueCount(dict), 3);
    EXPECT_EQ(CurrentWorld().ConfigId(), 1);
    EXPECT_TRUE(WorldSystem::IsUnlock(CurrentWorld()));
    EXPECT_FALSE(WorldSystem::IsUnlock(*WorldComponentSystem::GetChild(Worlds(), 2)));
    // The unlock is published while the game boots, and nothing else is: the first world is
    // selected without being shown.
    EXPECT_EQ(WorldTest::Trace(), (std::vector<std::string>{"unlock 1"}));
    WorldUnlockDictComponent& unlocked = *WorldDictComponentSystem::GetUnlockDict(dict);
    EXPECT_EQ(unlocked.list.size(), 1u);
    EXPECT_EQ(unlocked.latestUnlockConfigId, 1);
    EXPECT_FALSE(CurrentWorld().isShow);

    EXPECT_EQ(Environments().childDict.size(), 3u);
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{10}));
    EXPECT_EQ(Environments().currentEnvironmentId, 10);
    EXPECT_EQ(Environments().lastUnlockId, 10);

    // The dormant navigation and queries.
    EXPECT_EQ(WorldComponentSystem::GetCurrentNext(Worlds())->ConfigId(), 2);
    // World 1 has 0 as its previous world, which gives null and not a wrap to world 3.
    EXPECT_EQ(WorldComponentSystem::GetCurrentPre(Worlds()), nullptr);
    EXPECT_EQ(WorldComponentSystem::GetNextUnlockChild(Worlds())->ConfigId(), 2);
    EXPECT_FALSE(WorldUnlockDictComponentSystem::IsAllUnlock(unlocked));
    // The question is about the world before the given one: world 2 follows the unlocked world 1,
    // while world 3 follows world 2, which is still locked.
    EXPECT_TRUE(WorldUnlockDictComponentSystem::IsPreUnlock(unlocked, 2));
    EXPECT_FALSE(WorldUnlockDictComponentSystem::IsPreUnlock(unlocked, 3));
    // Moving along the chain does not ask for an unlock: world 2 becomes current while locked. The
    // step back returns to world 1.
    EXPECT_EQ(WorldComponentSystem::SetNextAsCurrent(Worlds())->ConfigId(), 2);
    EXPECT_EQ(WorldComponentSystem::SetPreAsCurrent(Worlds())->ConfigId(), 1);
}

TEST_F(WorldModelTest, ChapterWinsUnlockAndSwitchEnvironmentsAlongTheChain) {
    ThreeWorlds();
    struct Step {
        int32_t id;
        bool changed;
        int32_t current;
        std::vector<int32_t> unlocked;
    };
    // The steps run in order on one game, so each row starts from the state the row above left.
    // That is why the repeated 12 leaves 11 current.
    const Step steps[] = {
        {12, true, 12, {10, 12}},      // 11 stays locked
        {11, true, 11, {10, 11, 12}},  // an older chapter moves it back
        {12, false, 11, {10, 11, 12}}, // already unlocked: nothing changes
        {0, false, 11, {10, 11, 12}},  // a chapter without an environment
        {20, false, 11, {10, 11, 12}}, // off this world's chain
    };
    for (const Step& s : steps) {
        // The result is true only when the call unlocks something new, and then the same call also
        // moves the current environment there.
        EXPECT_EQ(E::UnlockChild(Environments(), s.id), s.changed) << s.id;
        EXPECT_EQ(Environments().currentEnvironmentId, s.current) << s.id;
        EXPECT_EQ(Unlocked(), s.unlocked) << s.id;
    }
    // 5 is the map id in the row of environment 11, the current one after the steps.
    EXPECT_EQ(E::GetCurrentMapId(Environments()), 5);
    EXPECT_FALSE(E::SetCurrent(Environments(), 99));
    // The last unlocked is the latest in time and not the furthest along the chain: 12 was
    // unlocked before 11.
    EXPECT_EQ(Environments().lastUnlockId, 11);
}

TEST_F(WorldModelTest, CompletionsUnlockTheNextEnvironmentAndTheMultiplierIsAPowerOfTen) {
    ThreeWorlds();
    // The win count still comes from the shipped tables, because Fresh replaced only the world
    // tables here.
    const int32_t need = Tables().TbRaceConfig.NeedWinCount;
    ASSERT_GT(need, 0);
    // Starting at 1 leaves the loop one completion short. With a need of 3 it adds two, which keep
    // environment 10, and the call after it adds the third.
    for (int32_t i = 1; i < need; ++i) E::AddCompleteCount(Environments());
    EXPECT_EQ(Environments().currentEnvironmentId, 10);
    E::AddCompleteCount(Environments());
    EXPECT_EQ(Environments().currentEnvironmentId, 11);
    // The count starts over for the new environment.
    EXPECT_EQ(Environments().currentCompleteCount, 0);

    Fresh(WorldTest::WorldRows({{1, 0, 2, 10}, {2, 1, 3, 10}, {3, 2, 0, 10}}, {{10, 0, 0, 1}}, 1,
                               [](WorldConfig::DocWorldConfig& config) {
                                   config.WorldBaseMul = 1;
                                   config.WorldIdMul = 2;
                                   config.WorldResetMul = 1;
                               }));
    // The expected values fit an exponent of two for each world past the first, plus one for each
    // reset. World 3 gives (3 - 1) * 2 = 4, so 10000; world 2 with one reset gives 2 + 1 = 3, so
    // 1000.
    EXPECT_EQ(WorldSystem::GetMulValue(*WorldComponentSystem::GetChild(Worlds(), 3)), 10000.0);
    WorldComponentSystem::GetChild(Worlds(), 2)->GetComponent<WrapResetComponent>()->reset = 1;
    EXPECT_EQ(WorldSystem::GetMulValue(*WorldComponentSystem::GetChild(Worlds(), 2)), 1000.0);
}

TEST_F(WorldModelTest, ShowAndHidePublishWithTheSameWorld) {
    // The boot has already traced the unlock of the first world, which would otherwise head the
    // list.
    WorldTest::Trace().clear();
    WorldSystem::Hide(CurrentWorld());
    WorldSystem::Show(CurrentWorld());
    EXPECT_EQ(WorldTest::Trace(), (std::vector<std::string>{"hide 1", "show 1"}));
    EXPECT_TRUE(CurrentWorld().isShow);
    // Showing the world also starts its income.
    EXPECT_TRUE(InCome().isStart);
}

TEST_F(WorldModelTest, ANewWorldIsSavedReadAndSavedAgainByteForByte) {
    // Comparing whole saves catches whatever a load adds, loses or reorders, even where no single
    // field is checked.
    const std::vector<uint8_t> first = SaveBytes();
    Reboot();
    EXPECT_EQ(SaveBytes(), first);
}

TEST_F(WorldModelTest, ALoadMakesTheFirstWorldCurrentAndHiddenAndKeepsTheEnvironments) {
    ThreeWorlds();
    ASSERT_TRUE(E::UnlockChild(Environments(), 12));
    // The state is moved away from that of a new game first, so the checks after the reboot can
    // tell what was saved from what starts over.
    WorldSystem::Show(CurrentWorld());
    IdleTapComponentSystem::Activate(Tap());
    IdleTapComponentSystem::OnTap(Tap(), true);
    InCome().levelUpCount = 3;
    Reboot();
    EXPECT_EQ(CurrentWorld().ConfigId(), 1);
    EXPECT_FALSE(CurrentWorld().isShow);
    EXPECT_FALSE(InCome().isStart);
    EXPECT_EQ(Environments().currentEnvironmentId, 12);
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{10, 12}));
    // The tap count and the tapped mark start over, while the activation of the tap and the
    // level-up credits survive.
    EXPECT_EQ(Tap().count, 0);
    EXPECT_FALSE(Tap().isTapped);
    EXPECT_TRUE(IdleTapComponentSystem::IsActivate(Tap()));
    EXPECT_EQ(InCome().levelUpCount, 3);
    // The unlocked list is not part of the save, so its one entry has to be rebuilt during the
    // load.
    EXPECT_EQ(WorldDictComponentSystem::GetUnlockDict(*WorldComponentSystem::GetChildDict(Worlds()))->list.size(), 1u);
}

TEST_F(WorldModelTest, RowsGoneSinceTheSaveAreDroppedAndRowsAddedJoinLocked) {
    ThreeWorlds();
    ASSERT_TRUE(E::UnlockChild(Environments(), 12));
    // Environment 12 and world 3 are gone; environment 13 and world 4 are new.
    Reboot(WorldTest::WorldRows({{1, 0, 2, 10}, {2, 1, 4, 20}, {4, 2, 0, 20}},
                                {{10, 0, 11, 1}, {11, 10, 13, 5}, {13, 11, 0, 6}, {20, 0, 0, 1}}, 1));
    std::vector<int32_t> ids;
    for (const auto& [id, environment] : Environments().childDict) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, 13}));
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{10})) << "13 joins locked";
    // Environment 11 was skipped when 12 was unlocked and is still locked, so 10 is the only
    // unlocked one left.
    EXPECT_EQ(Environments().currentEnvironmentId, 10) << "the lost current one yields to the last unlocked";
    EXPECT_EQ(WorldComponentSystem::GetChild(Worlds(), 3), nullptr);
    ASSERT_NE(WorldComponentSystem::GetChild(Worlds(), 4), nullptr);
    EXPECT_FALSE(WorldSystem::IsUnlock(*WorldComponentSystem::GetChild(Worlds(), 4)));
    // One warning is for environment 12 and one for world 3. They are counted before the next
    // reboot, which drops further rows.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "is dropped"), 2);

    // The first world itself is gone: the start world of the tables takes its place.
    Reboot(WorldTest::WorldRows({{2, 0, 4, 20}, {4, 2, 0, 20}}, {{20, 0, 0, 1}}, 2));
    // World 2 was locked in the save. As the start world of the new tables it is now both unlocked
    // and current.
    EXPECT_EQ(CurrentWorld().ConfigId(), 2);
    EXPECT_TRUE(WorldSystem::IsUnlock(CurrentWorld()));
    EXPECT_EQ(Environments().currentEnvironmentId, 20);
    EXPECT_EQ(WorldComponentSystem::GetChildDict(Worlds())->firstConfigId, 2);
}

} // namespace
