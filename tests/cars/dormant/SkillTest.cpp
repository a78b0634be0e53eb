// Skills: the main skill, the actions by name, one cast at a time.
#include "../UnitsTestSupport.h"

#include "cars/dormant/SkillComponent.h"
#include "cars/dormant/SkillComponentDispatcher.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using UnitsTest::SkillStarted;

namespace {

// Puts a SkillComponent on a new fighter and follows its casts from the action lookup to the end
// of their cancellation tokens. SetUp loads the test rows and adds the action dispatcher first,
// because a skill builds its actions while the component is being added. Actions that start are
// recorded with their token in the list behind SkillStarted(), where the tests read how many casts
// began and whether one was cancelled.
class SkillTest : public UnitsTest::UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        UseTestRows();
        Current().AddComponent<SkillComponentDispatcher>();
    }
    // Makes a new fighter on each call, so two calls in one test give two separate casters.
    SkillComponent& Skills(std::vector<int32_t> ids) {
        return *Fighter(5, 5).AddComponent<SkillComponent>(std::move(ids));
    }
};

TEST_F(SkillTest, OnlyTheFirstIdBecomesTheMainSkill) {
    EXPECT_FALSE(Skills({}).mainSkill);
    SkillComponent& skills = Skills({UnitsTest::SkillRow, 1});
    ASSERT_TRUE(skills.mainSkill);
    EXPECT_EQ(skills.mainSkill->configId, UnitsTest::SkillRow);
    EXPECT_EQ(skills.ChildrenOrNull()->Count(), 1u) << "further ids are ignored";
    Skill* other = SkillFactory::Create(skills, UnitsTest::SkillRow);
    EXPECT_NE(other, skills.mainSkill.get());
    EXPECT_EQ(skills.ChildrenOrNull()->Count(), 2u);
}

TEST_F(SkillTest, ActionsAreFoundByIndexAndCheckedByTheirClass) {
    SkillComponent& skills = Skills({UnitsTest::SkillRow});
    Skill& skill = *skills.mainSkill;
    Unit& caster = *skills.GetParent<Unit>();
    ASSERT_EQ(skill.actions.size(), 2u);
    struct Case {
        int index;
        bool row, instance, canCast;
    };
    // Index 1 has a row and an action and still cannot be cast, so finding an action does not
    // settle castability. Index 2 is one past the two actions and -1 lies before them; both give a
    // pair of nulls.
    const Case cases[] = {{0, true, true, true}, {1, true, true, false}, {2, false, false, false}, {-1, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto [row, action] = SkillSystem::GetAction(skill, c.index);
        EXPECT_EQ(row != nullptr, c.row);
        EXPECT_EQ(action != nullptr, c.instance);
        EXPECT_EQ(SkillSystem::CanCastAction(skill, caster, c.index), c.canCast);
    }
    EXPECT_TRUE(SkillHelper::CanCastFirstAction(caster));
    EXPECT_FALSE(SkillSystem::CanCast(skill, caster, nullptr, SkillSystem::GetAction(skill, 0).first));
}

TEST_F(SkillTest, ANewerCastCancelsTheOlderAndAnIndexPastTheEndCancelsNothing) {
    SkillComponent& skills = Skills({UnitsTest::SkillRow});
    Ref<Skill> skill = skills.mainSkill;
    Ref<Unit> caster(skills.GetParent<Unit>());
    SkillHelper::CastFirstAction(caster).Coroutine();
    ASSERT_EQ(SkillStarted().size(), 1u);
    EXPECT_EQ(SkillStarted()[0].name, "SA_Fake 11");
    // Held as a copy of its own, since a later cast replaces the skill's token and adds to the
    // list.
    auto first = SkillStarted()[0].token;

    SkillSystem::CastAction(skill, caster, 5).Coroutine();
    EXPECT_FALSE(first->IsDispose()) << "no action there: the running cast goes on";
    EXPECT_EQ(skill->cancellationToken, first);

    // Index 1 starts although CanCastAction refuses it in the test above, so a caller who wants
    // that check has to make it before CastAction.
    SkillSystem::CastAction(skill, caster, 1).Coroutine();
    ASSERT_EQ(SkillStarted().size(), 2u);
    EXPECT_TRUE(first->IsDispose());
    auto second = SkillStarted()[1].token;
    skills.GetParent<Unit>()->RemoveComponent<SkillComponent>();
    EXPECT_TRUE(second->IsDispose()) << "the skill's end cancels its cast";
}

TEST_F(SkillTest, AnUnknownActionNameKeepsTheActionsBeforeIt) {
    UseTestRows();
    DocSkillAction known;
    known.Id = 1;
    known.Name = "SA_Fake";
    DocSkillAction unknown = known;
    unknown.Id = 2;
    unknown.Name = "SA_Nobody";
    DocSkillAction after = known;
    after.Id = 3;
    DocSkill row;
    row.Id = 9;
    row.Actions = {known, unknown, after};
    TableConfigComponent::Instance->tables = Quarvel::Tables::Create(
        TestSupport::ShippedAssetsWith("tbskill", TestSupport::AssetOf(std::vector<DocSkill>{row})));
    expectedErrors = 1;
    SkillComponent& skills = Skills({9});
    ASSERT_TRUE(skills.mainSkill);
    EXPECT_EQ(skills.mainSkill->actions.size(), 1u);
    // The load stops at the unknown name: of the Ids 1, 2 and 3 only 1 is kept, although 3 names a
    // known class.
    EXPECT_EQ(skills.mainSkill->actions.count(1), 1u);
}

} // namespace
