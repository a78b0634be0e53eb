// The components that the later subsystems keep on the player unit are saved with it already,
// with their tags and members, and a restart gives each back once.
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/QuestComponent.h"
#include "race/RankingComponent.h"
#include "support/ByteBuilder.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Quarvel;
using TestSupport::ByteBuilder;

namespace {

Unit& Player() { return *UnitHelper::GetMyUnit(*ClientSceneManagerComponentSystem::Get(1)); }

template <class T>
size_t CountOf(const Entity& unit) {
    size_t n = 0;
    if (const ComponentMap* components = unit.ComponentsOrNull())
        for (Entity* c : *components) n += dynamic_cast<T*>(c) != nullptr;
    return n;
}

TEST(PlayerComponentsSaveTest, TheirRecordsHaveTheirTagsAndMembers) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    auto* quests = Player().GetComponent<QuestComponent>();
    ASSERT_NE(quests, nullptr);
    quests->curQuestId = 7;
    quests->isUnlock = true;
    const int64_t id = quests->Id;
    EXPECT_EQ(QuestComponent::SaveTag, 9021);
    EXPECT_EQ(BeginnerGuideComponent::SaveTag, 9031);
    EXPECT_EQ(RankingComponent::SaveTag, 9062);
    // Its count-down travels in its componentsDB and its quests in its childrenDB (their bytes:
    // QuestChainTest); its own members frame them.
    const std::vector<uint8_t> questRecord = PackHelper::Serialize(*quests);
    const std::vector<uint8_t> questTail = ByteBuilder().I64(id).Bool(true).bytes;
    ASSERT_GT(questRecord.size(), 1 + questTail.size());
    EXPECT_EQ(questRecord.front(), 5);
    EXPECT_EQ(std::vector<uint8_t>(questRecord.end() - static_cast<std::ptrdiff_t>(questTail.size()), questRecord.end()), questTail);
    auto* guide = Player().GetComponent<BeginnerGuideComponent>();
    ASSERT_NE(guide, nullptr);
    // Its guides travel in its childrenDB (their bytes: BeginnerGuideSaveTest); its own members frame them.
    const std::vector<uint8_t> record = PackHelper::Serialize(*guide);
    const std::vector<uint8_t> head = ByteBuilder().Raw({3}).Null().bytes;
    const std::vector<uint8_t> tail = ByteBuilder().I64(guide->Id).bytes;
    ASSERT_GT(record.size(), head.size() + tail.size());
    EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(std::vector<uint8_t>(record.end() - static_cast<std::ptrdiff_t>(tail.size()), record.end()), tail);
    auto* ranking = Player().GetComponent<RankingComponent>();
    ASSERT_NE(ranking, nullptr);
    // Its rows travel in its childrenDB (their bytes: the race tests); its own members frame them.
    const std::vector<uint8_t> board = PackHelper::Serialize(*ranking);
    const std::vector<uint8_t> boardTail = ByteBuilder().I64(ranking->Id).bytes;
    ASSERT_GT(board.size(), head.size() + boardTail.size());
    EXPECT_EQ(std::vector<uint8_t>(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(std::vector<uint8_t>(board.end() - static_cast<std::ptrdiff_t>(boardTail.size()), board.end()), boardTail);

    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(CountOf<QuestComponent>(Player()), 1u);
    EXPECT_EQ(CountOf<BeginnerGuideComponent>(Player()), 1u);
    EXPECT_EQ(CountOf<RankingComponent>(Player()), 1u);
    EXPECT_EQ(Player().GetComponent<QuestComponent>()->curQuestId, 7);
    EXPECT_TRUE(Player().GetComponent<QuestComponent>()->isUnlock);
}

} // namespace
