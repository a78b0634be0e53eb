// The dialog guide's model in the whole game: how each line advances, a loaded game's resume, a
// saved line gone from the table, and the lines that wait for the beginner guide once no step of
// it runs. Every GuideExecuteEvent is counted.
#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityEventSystem.h"
#include "core/LoginHelper.h"
#include "core/PackHelper.h"
#include "support/ByteBuilder.h"
#include "core/TypeRegistry.h"
#include "guides/GuideComponent.h"
#include "guides/QuestComponent.h"
#include "merge/MergeEvents.h"
#include "tables/Tables.h"
#include "cars/EquipmentEvents.h"
#include "support/HeadlessGame.h"
#include "world/WorldEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Boots the whole game, moves the dialog guide to a chosen line and checks how that line advances,
// what is published and whether the quests unlock. A recorder registered before the boot appends
// the line id of each GuideExecuteEvent to this shared list. Boot and At clear the list, so a test
// sees only the events that its own calls cause. Tests about saving change the guide in memory,
// restart the game and read the guide again. The list is static and outlives each test, which is
// why SetUp clears it too.
std::vector<int32_t>& Published() {
    static std::vector<int32_t> ids;
    return ids;
}

class RecordGuideExecute final : public AEvent<GuideExecuteEvent> {
protected:
    KivTask<> Run(EntityScene&, GuideExecuteEvent a) override {
        // An event without data is recorded as -1, which keeps it apart from 0, the id published
        // when the guide ends.
        Published().push_back(a.data ? a.data->curId : -1);
        co_return;
    }
};

void RegisterRecorder(TypeRegistry& r) { r.Event<RecordGuideExecute>(); }

// These three accessors look everything up again on each call and dereference the result, so they
// need a booted game but stay usable after a restart.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
GuideComponent& Guide() { return *GuideComponentSystem::Of(Client()); }
QuestComponent& Quests() { return *UnitHelper::GetMyUnit(Client())->GetComponent<QuestComponent>(); }

class DialogGuideTest : public ::testing::Test {
public:
    void SetUp() override {
        Published().clear();
        // Has to be set before Boot, since the recorder must be registered by the time the game
        // publishes its first events.
        game.extraRegistrations = {&RegisterRecorder};
    }
    void Boot() {
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.RunUntilStarted());
        Published().clear();
    }
    // At `line`, quests locked, nothing published yet.
    void At(int32_t line) {
        // Writes the fields directly, so the jump to the line passes through none of the guide's
        // own methods. The quests are locked again so that a later unlock is known to come from
        // the step under test.
        Guide().curId = line;
        Quests().isUnlock = false;
        Published().clear();
    }
    template <class E>
    void Ordinary(E e) {
        EntityEventSystem::Instance()->Publish(Client(), std::move(e));
    }

    TestSupport::HeadlessGame game;
};

enum class Way { Next, Check, TapBar, Start12 };

TEST_F(DialogGuideTest, EachLineAdvancesItsOwnWay) {
    Boot();
    struct Case {
        int32_t line;
        Way way;
        int32_t after;
        bool quests;
    };
    const Case cases[] = {
        {1, Way::Next, 2, false},    {3, Way::Next, 4, false},    {4, Way::Check, 5, false},   {5, Way::Check, 6, false},
        {6, Way::Check, 6, false},   {7, Way::Next, 8, false},    {8, Way::TapBar, 9, false},  {8, Way::Check, 8, false},
        {9, Way::Check, 10, false},  {11, Way::Check, 12, false}, {11, Way::Start12, 12, false}, {13, Way::Check, 14, false},
        {16, Way::Next, 17, false},  {17, Way::Check, 0, true},   {12, Way::Check, 12, false},
    };
    for (const Case& c : cases) {
        At(c.line);
        switch (c.way) {
        case Way::Next: GuideComponentSystem::GuildNext(Guide()); break;
        case Way::Check: GuideComponentSystem::Check(Guide()); break;
        case Way::TapBar: GuideComponentSystem::NextGuild(Guide()); break;
        case Way::Start12: GuideComponentSystem::Start(Guide(), 12); break;
        }
        game.RunFrames(1);
        SCOPED_TRACE("line " + std::to_string(c.line));
        EXPECT_EQ(Guide().curId, c.after);
        EXPECT_EQ(Quests().isUnlock, c.quests);
        // Follows from the row itself: 4 to 5 expects one event, 6 to 6 expects none.
        const size_t events = c.after == c.line ? 0u : 1u;
        EXPECT_EQ(Published().size(), events) << "one event per advance, none without";
    }
}

TEST_F(DialogGuideTest, TheLastLineEndsWithOneEventAndAFinishedGuideStaysSilent) {
    Boot();
    At(16);
    GuideComponentSystem::GuildNext(Guide());
    GuideComponentSystem::Check(Guide());
    EXPECT_EQ(Guide().curId, 0);
    EXPECT_EQ(Published(), (std::vector<int32_t>{17, 0})) << "the end publishes all the same, so the screen clears";
    EXPECT_TRUE(GuideComponentSystem::IsFinish(Guide()));
    EXPECT_TRUE(Quests().isUnlock);

    Published().clear();
    // Next and the tap bar on a finished guide: nothing at all.
    GuideComponentSystem::NextGuild(Guide());
    GuideComponentSystem::GuildNext(Guide());
    GuideComponentSystem::Action(Guide());
    GuideComponentSystem::Check(Guide());
    EXPECT_EQ(Guide().curId, 0);
    EXPECT_TRUE(Published().empty());
}

TEST_F(DialogGuideTest, Line17UnlocksTheQuestsEvenWhenItsRowGoesOn) {
    Boot();
    // The loaded row 17 made to go on to line 12.
    auto& row = const_cast<DocGuide&>(ItemHelper::LoadedTables().TbGuide.Get(17));
    row.NextId = 12;
    At(17);
    GuideComponentSystem::Check(Guide());
    row.NextId = 0;
    EXPECT_EQ(Guide().curId, 12);
    EXPECT_TRUE(Quests().isUnlock);
    EXPECT_EQ(Published(), (std::vector<int32_t>{12}));
}

TEST_F(DialogGuideTest, AFreshGameStartsAtTheFirstLineAndShowsItWithTheWorld) {
    // Both flags must be set before Boot. Tests that leave beginnerGuide unset run with the
    // beginner guide counted as done.
    game.beginnerGuide = true;
    game.dialogGuide = true;
    Boot();
    EXPECT_EQ(Guide().curId, ItemHelper::LoadedTables().TbGuideConfig.GuideFirstId);
    EXPECT_GE(game.MilestoneIndex("dialog guide created: line 1"), 0);
    EXPECT_GE(game.MilestoneIndex("dialog guide view loaded"), 0);
}

TEST_F(DialogGuideTest, ALoadedGameResumesAtTheSavedLinesResumeLine) {
    game.beginnerGuide = true;
    game.dialogGuide = true;
    Boot();
    auto& row = const_cast<DocGuide&>(ItemHelper::LoadedTables().TbGuide.Get(13));
    Guide().curId = 13;
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.RunUntilStarted());
    EXPECT_EQ(Guide().curId, 13) << "row 13 resumes at itself";
    EXPECT_GE(game.MilestoneIndex("dialog guide loaded: line 13"), 0);
    (void)row;
}

TEST_F(DialogGuideTest, ItsRecordHasItsTagAndLineFirstAndComesBackByteForByte) {
    game.beginnerGuide = true;
    game.dialogGuide = true;
    Boot();
    Guide().curId = 13;
    // The id is copied now because Guide() refers to a newly loaded component after the restart.
    const int64_t id = Guide().Id;
    EXPECT_EQ(GuideComponent::SaveTag, 9067);
    const std::vector<uint8_t> bytes = PackHelper::Serialize(Guide());
    // The expected record is assembled by hand: one raw byte, the line as a 32-bit value, two
    // nulls and the 64-bit id. A change in the order or width of the saved fields fails here, even
    // if saving and loading still agree with each other.
    EXPECT_EQ(bytes, TestSupport::ByteBuilder().Raw({4}).I32(13).Null().Null().I64(id).bytes);
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.RunUntilStarted());
    EXPECT_EQ(Guide().curId, 13);
    EXPECT_EQ(Guide().Id, id);
    EXPECT_EQ(PackHelper::Serialize(Guide()), bytes);
}

TEST_F(DialogGuideTest, AFinishedGuideLoadsFinishedAndAGoneLineEndsAndUnlocks) {
    game.beginnerGuide = true;
    game.dialogGuide = true;
    Boot();
    Guide().curId = 0;
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.RunUntilStarted());
    EXPECT_EQ(Guide().curId, 0);
    EXPECT_TRUE(Published().empty()) << "the world's show publishes nothing for a finished guide";

    Guide().curId = 99;
    Quests().isUnlock = false;
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.RunUntilStarted());
    EXPECT_EQ(Guide().curId, 0);
    EXPECT_TRUE(Quests().isUnlock);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "the saved line 99 is no row of TbGuide"), 1);
}

TEST_F(DialogGuideTest, WithoutABeginnerStepTheDeedsStillAdvanceOncePerEvent) {
    Boot(); // the beginner guide counts as done
    struct Case {
        int32_t line;
        std::function<void(DialogGuideTest&)> deed;
        int32_t after;
    };
    const Case cases[] = {
        {13, [](DialogGuideTest& t) { t.Ordinary(DrawItemEvent{}); }, 14},
        {4, [](DialogGuideTest& t) { t.Ordinary(NewMergeItemEvent{}); }, 5},
        {11, [](DialogGuideTest& t) { t.Ordinary(IdleInComeLevelUpEvent{}); }, 12},
        {9, [](DialogGuideTest& t) { t.Ordinary(IdleOnTapEvent{}); }, 10},
        {17, [](DialogGuideTest& t) { t.Ordinary(EquipmentSlotExchangeEvent{}); }, 0},
        {6, [](DialogGuideTest& t) { t.Ordinary(DrawItemEvent{}); }, 6},
    };
    for (const Case& c : cases) {
        At(c.line);
        c.deed(*this);
        game.RunFrames(1);
        SCOPED_TRACE("line " + std::to_string(c.line));
        EXPECT_EQ(Guide().curId, c.after);
        EXPECT_EQ(Quests().isUnlock, c.after == 0);
    }
}

TEST_F(DialogGuideTest, WhileABeginnerStepRunsTheOrdinaryDeedsAddNothing) {
    game.beginnerGuide = true;
    game.dialogGuide = true;
    Boot(); // its first step runs
    At(13);
    Ordinary(DrawItemEvent{});
    Ordinary(NewMergeItemEvent{});
    game.RunFrames(1);
    EXPECT_EQ(Guide().curId, 13) << "the step's own triggers check the dialog then";
}

} // namespace
