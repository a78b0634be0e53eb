// The eleven progress handlers against the current quest: the quest of their type moves, any
// other type drops the call for good, and nothing moves while the quests are locked.
#include "QuestTestSupport.h"

#include "cars/EquipmentComponent.h"
#include "guides/QuestProgressHandlers.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "world/IdleTapComponent.h"
#include "world/WorldFeatureGates.h"

#include <functional>
#include <map>

using namespace Quarvel;
using namespace questtest;

namespace {

// One handler fed once; `type` is the quest it serves and `amount` what it gives (a level for the
// merge kinds).
struct Feed {
    // Shown by SCOPED_TRACE, so a failure inside a feed says which one it was.
    const char* name;
    QuestType type;
    // Gets the game and the list of cells filled in this round. A feed that places a part adds its
    // cell there, and FireAll empties them afterwards.
    std::function<void(QuestGame&, std::vector<MergeGrid*>&)> fire;
};

// A fresh part of the highest level of that kind on an empty cell.
MergeGrid* PlacePart(QuestGame& g, EquipmentType type, std::vector<MergeGrid*>& placed) {
    // The board needs a free cell for each part placed. Three feeds of a round place one, so a
    // round takes three cells until it is cleared.
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*MergeGridComponentSystem::GetMy(g.Current()));
    EXPECT_TRUE(found);
    MergeHelper::CreateItem(Ref<MergeGrid>(*grid), TopPart(type)).Coroutine();
    // The creation was started without waiting for it, so a frame passes before the cell is read.
    g.game.RunFrames(1);
    EXPECT_TRUE(grid->item);
    placed.push_back(grid);
    return grid;
}

// Calls one handler directly with the event on the current scene and publishes nothing, so no
// other listener of that event adds to the progress. The event is moved into the call, and the
// task is started and not awaited.
template <class H, class E>
void Handle(QuestGame& g, E e) {
    H handler;
    handler.Handle(g.Current(), std::move(e)).Coroutine();
}

// Twelve feeds for eleven handlers, as the income event is fed twice, once for its money and once
// for its seconds. The last four all serve Race.
std::vector<Feed> Feeds() {
    return {
        {"draw", QuestType::ForgingItem, [](QuestGame& g, auto&) { Handle<DrawItemEventAddProgress>(g, DrawItemEvent{}); }},
        {"merge", QuestType::MergeBody,
         [](QuestGame& g, auto& placed) {
             // The handler takes the level from the part in the cell, so a real part has to lie
             // there. The second member of the event stays empty.
             Handle<MergeItemEventAddProgress>(g, MergeItemEvent{Ref<MergeGrid>(*PlacePart(g, EquipmentType::Frame, placed)), {}});
         }},
        {"upgrade", QuestType::MergeEngine,
         [](QuestGame& g, auto& placed) {
             Handle<MergeGridItemUpgradeEventAddProgress>(
                 g, MergeGridItemUpgradeEvent{Ref<MergeGrid>(*PlacePart(g, EquipmentType::Engine, placed))});
         }},
        {"slot merge", QuestType::MergeWheel,
         [](QuestGame& g, auto& placed) {
             MergeGrid* grid = PlacePart(g, EquipmentType::Wheels, placed);
             EquipSlot* slot = EquipmentSlotComponentSystem::Get(
                 *UnitHelper::GetMyCar(g.Current())->GetComponent<EquipmentComponent>(), EquipmentType::Wheels);
             // A failed ASSERT in a lambda leaves just that lambda, so the other feeds of the
             // round still run.
             ASSERT_NE(slot, nullptr);
             Ref<Item> before = slot->_item;
             slot->_item = grid->item; // the merged part as the slot holds it after the merge
             Handle<SlotMergeItemEventAddProgress>(g, EquipmentSlotMergeEvent{Ref<EquipSlot>(*slot), Ref<MergeGrid>(*grid)});
             // The slot gets its own part back at once. The placed part is removed at the end of
             // the round, and the car must not be left holding it.
             slot->_item = before;
         }},
        {"recycle", QuestType::SellItem, [](QuestGame& g, auto&) { Handle<MergeGridRecycleItemEventAddProgress>(g, MergeGridRecycleItemEvent{}); }},
        {"level-up", QuestType::UpgradeIncome, [](QuestGame& g, auto&) { Handle<IdleInComeLevelUpEventAddProgress>(g, IdleInComeLevelUpEvent{}); }},
        {"income tick", QuestType::Income,
         [](QuestGame& g, auto&) { Handle<IdleAddIncomeEventAddProgress>(g, IdleAddIncomeEvent{{}, 250, 3}); }},
        {"sped-up tick", QuestType::SpeedUpTime,
         [](QuestGame& g, auto&) {
             IdleTapComponent* tap = WorldFeatureGates::TapOfPlayer(g.Current());
             ASSERT_NE(tap, nullptr);
             // False means that the speed-up still runs, so the 4 seconds of the next event count.
             // Its money is 0, which keeps the Income total at 250.
             tap->hasTapFinish = false;
             Handle<IdleAddIncomeEventAddProgress>(g, IdleAddIncomeEvent{{}, 0, 4});
             // The flag is left true for the next round as well. The income tick there carries 3
             // seconds, and with the flag false a SpeedUpTime quest would get 3 + 4 = 7 and not
             // the expected 4.
             tap->hasTapFinish = true;
             Handle<IdleAddIncomeEventAddProgress>(g, IdleAddIncomeEvent{{}, 0, 4}); // no speed-up: no seconds
         }},
        {"stage won", QuestType::Race, [](QuestGame& g, auto&) { Handle<WinStageEventAddProgress>(g, WinStageEvent{}); }},
        {"stage lost", QuestType::Race, [](QuestGame& g, auto&) { Handle<LoseStageEventAddProgress>(g, LoseStageEvent{}); }},
        {"chase won", QuestType::Race, [](QuestGame& g, auto&) { Handle<WinCityEscapeEventAddProgress>(g, WinCityEscapeEvent{}); }},
        {"chase lost", QuestType::Race, [](QuestGame& g, auto&) { Handle<LoseCityEscapeEventAddProgress>(g, LoseCityEscapeEvent{}); }},
    };
}

// What every feed together gives a quest of each type.
std::map<QuestType, double> Expected() {
    // TopPart writes the level of the part through its second argument. Its returned id is not
    // needed here.
    int32_t body = 0, engine = 0, wheel = 0;
    TopPart(EquipmentType::Frame, &body);
    TopPart(EquipmentType::Engine, &engine);
    TopPart(EquipmentType::Wheels, &wheel);
    // Counts and amounts add up over a round: Race gets 1 from each of its four feeds, and Income
    // gets 250 + 0 + 0. The merge kinds hold a level and not a sum.
    return {{QuestType::ForgingItem, 1}, {QuestType::MergeBody, body},   {QuestType::MergeEngine, engine},
            {QuestType::MergeWheel, wheel}, {QuestType::SellItem, 1},    {QuestType::UpgradeIncome, 1},
            {QuestType::Income, 250},   {QuestType::SpeedUpTime, 4},     {QuestType::Race, 4}};
}

void FireAll(QuestGame& g) {
    std::vector<MergeGrid*> placed;
    for (const Feed& feed : Feeds()) {
        SCOPED_TRACE(feed.name);
        feed.fire(g, placed);
    }
    // Without this the parts of earlier rounds would stay on the board. The test fires eleven
    // rounds of three parts each, so they would use up free cells and be there when a later merge
    // quest reads the board.
    for (MergeGrid* grid : placed) GridSystem::RemoveItem(*grid);
    g.game.RunFrames(1);
}

// One quest per fed type, targets out of reach, in the handlers' order.
std::vector<DocQuest> OnePerType() {
    // The place in this list gives the id, from 1 to 9, and so the order in which the quests
    // become current.
    const QuestType types[] = {QuestType::ForgingItem, QuestType::MergeBody, QuestType::MergeEngine, QuestType::MergeWheel,
                               QuestType::SellItem, QuestType::UpgradeIncome, QuestType::Income, QuestType::SpeedUpTime,
                               QuestType::Race};
    std::vector<DocQuest> rows;
    // Row i links to i + 2, the id of the row after it. The ninth would link to an id 10 that does
    // not exist, so its link is set to 0 afterwards.
    for (int32_t i = 0; i < 9; ++i) rows.push_back(Row(i + 1, i + 2, types[i], 1000));
    rows.back().NextId = 0;
    return rows;
}

TEST(QuestProgressTest, EachHandlerMovesOnlyAQuestOfItsTypeAndNothingWhileLocked) {
    QuestData data(OnePerType(), 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    // The quests are not activated yet, so this whole round has to be lost and not kept for later.
    FireAll(g);
    EXPECT_EQ(g.Cur(), nullptr) << "locked: no current quest";
    for (int32_t id = 1; id <= 9; ++id) {
        EXPECT_FALSE(g.QuestOf(id).isStart);
        EXPECT_EQ(g.QuestOf(id).progress, 0) << "locked, quest " << id;
    }

    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    const std::map<QuestType, double> expected = Expected();
    for (int32_t id = 1; id <= 9; ++id) {
        // The pointer is held over the round, so the checks below look at the same quest that was
        // current when the events came.
        Quest* cur = g.Cur();
        ASSERT_NE(cur, nullptr);
        ASSERT_EQ(cur->configId, id);
        const QuestType type = cur->DocData()->Type;
        SCOPED_TRACE(TableEnumText(type));
        // Merge quests begin with the highest level found on the board, so their start need not be
        // 0 and is treated apart.
        const bool merge = type == QuestType::MergeBody || type == QuestType::MergeEngine || type == QuestType::MergeWheel;
        const double start = cur->progress;
        if (!merge) {
            // An Income quest, for example, becomes current after several rounds that each fed
            // 250, and still has to begin at 0.
            EXPECT_EQ(start, 0) << "progress for another type is not kept";
        }
        FireAll(g);
        // A merge quest keeps the higher of the two levels: a start of 2 and a fed level of 6 give
        // 6 and not 8. The other kinds begin at 0, so one round gives them exactly the expected
        // amount.
        EXPECT_EQ(cur->progress, merge ? std::max(start, expected.at(type)) : expected.at(type));
        for (int32_t later = id + 1; later <= 9; ++later) EXPECT_EQ(g.QuestOf(later).progress, 0);
        // The targets of 1000 are out of reach of a round, so the quest is filled by hand to let
        // the claim move the chain on.
        QuestSystem::MaxProgress(*cur);
        g.Claim(id);
    }
    EXPECT_EQ(g.Cur(), nullptr) << "the chain has ended";
    FireAll(g);
    for (int32_t id = 1; id <= 9; ++id) EXPECT_EQ(g.QuestOf(id).progress, 1000) << "claimed quests stay as they were";
}

} // namespace
