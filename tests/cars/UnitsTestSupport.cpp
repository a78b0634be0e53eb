/*
 * Lets unit tests script what AI handlers and skill actions answer, and read back what the game
 * started or raised. The fakes and event recorders are registered by type, the running game calls
 * them, and they append to process-wide lists that the tests read. The fixture clears those lists
 * at set-up, swaps in small table rows that name the fakes, and steps the game through a host on a
 * fake clock. The rows go in after the boot, and held apply events are opened before the scene is
 * torn down.
 */
#include "UnitsTestSupport.h"

#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/dormant/Skill.h"
#include "cars/dormant/UnitAIComponent.h"
#include "cars/dormant/StatusEffect.h"
#include "cars/dormant/StatusEffectEvents.h"
#include "core/AEvent.h"
#include "platform/Clock.h"
#include "support/CoreBoot.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"

using namespace Quarvel;

namespace UnitsTest {

// A function-local static, like the lists below: it is built on first use and outlives a test, so
// SetUp has to clear it.
std::map<std::string, int>& AICheckResults() {
    static std::map<std::string, int> results;
    return results;
}
std::vector<Started>& AIStarted() {
    static std::vector<Started> started;
    return started;
}
std::vector<Started>& SkillStarted() {
    static std::vector<Started> started;
    return started;
}
std::vector<std::string>& EffectRuns() {
    static std::vector<std::string> runs;
    return runs;
}

std::vector<std::string>& EffectEvents() {
    static std::vector<std::string> events;
    return events;
}

namespace {

bool& Holding() {
    static bool hold = false;
    return hold;
}
// One completer for each apply handler now suspended; OpenApply empties the list.
std::vector<KivTaskCompleter<>>& ApplyGates() {
    static std::vector<KivTaskCompleter<>> gates;
    return gates;
}
// A null unit reads as 0, so an event without a unit still leaves a line.
std::string IdOf(const Ref<Unit>& unit) { return std::to_string(unit ? unit->Id : 0); }

class ApplyRecord final : public AEvent<StopAttackStatusEffectApplyEvent> {
protected:
    KivTask<> Run(EntityScene&, StopAttackStatusEffectApplyEvent a) override {
        EffectEvents().push_back("apply " + IdOf(a.unit));
        // The line is recorded before this check, so a test can see "apply" while the handler is
        // still waiting.
        if (!Holding()) co_return;
        KivTask<> gate = KivTask<>::Create(true);
        // The completer is stored before the wait begins; once suspended, the handler can be
        // resumed only through it.
        ApplyGates().push_back(gate.Completer());
        co_await std::move(gate);
    }
};
class RemoveRecord final : public AEvent<StopAttackStatusEffectRemoveEvent> {
protected:
    KivTask<> Run(EntityScene&, StopAttackStatusEffectRemoveEvent a) override {
        EffectEvents().push_back("remove " + IdOf(a.unit));
        co_return;
    }
};
class HealRecord final : public AEvent<UnitAfterHealingEvent> {
protected:
    KivTask<> Run(EntityScene&, UnitAfterHealingEvent a) override {
        EffectEvents().push_back("heal " + IdOf(a.unit) + " " + std::to_string(a.value));
        co_return;
    }
};
class TimerStartRecord final : public AEvent<StatusEffectTimerStartEvent> {
protected:
    KivTask<> Run(EntityScene&, StatusEffectTimerStartEvent a) override {
        // The effect is the parent of the event's data; with no data or no such parent the line
        // ends in 0.
        auto* effect = a.data ? a.data->GetParent<StatusEffect>() : nullptr;
        EffectEvents().push_back("timer start " + std::to_string(effect ? effect->configId : 0));
        co_return;
    }
};

} // namespace

void HoldApply(bool hold) { Holding() = hold; }

void OpenApply() {
    // The gates are moved out first, because completing one can resume code that raises another
    // apply and appends to the shared list during the loop. A moved-from vector has no promised
    // content, hence the clear.
    std::vector<KivTaskCompleter<>> gates = std::move(ApplyGates());
    ApplyGates().clear();
    for (auto& gate : gates) gate.SetResult();
}

namespace {

// The name is a template argument, so it must be an array with static storage such as
// AI_FirstName; a string literal is not allowed there.
template <const char* Name>
class FakeAI : public AUnitAIHandler {
public:
    int Check(UnitAIComponent&, const DocUnitAIConfig&) override {
        // Looked up with find, since operator[] would insert a 0 for an unknown name, and 0 means
        // the handler applies.
        auto it = AICheckResults().find(Name);
        return it == AICheckResults().end() ? 1 : it->second;
    }
    KivTask<> Execute(Ref<UnitAIComponent>, DocUnitAIConfig, std::shared_ptr<KivCancellationToken> token) override {
        // Finishes at once but keeps the token, so a test can still examine it afterwards.
        AIStarted().push_back({Name, token});
        co_return;
    }
};
constexpr char AI_FirstName[] = "AI_First";
constexpr char AI_SecondName[] = "AI_Second";
// Registered under their class names, as the game's own handlers would be.
class AI_First final : public FakeAI<AI_FirstName> {};
class AI_Second final : public FakeAI<AI_SecondName> {};

class SA_Fake final : public ASkillAction {
public:
    // The row decides the answer: no params give 0, while params {5} give 5.
    int Check(Skill&, const DocSkillAction& docData, Unit&) override { return docData.Params.empty() ? 0 : docData.Params[0]; }
    KivTask<> Execute(Ref<Skill>, DocSkillAction docData, std::shared_ptr<KivCancellationToken> token, Ref<Unit>) override {
        SkillStarted().push_back({docData.Name + " " + std::to_string(docData.Id), token});
        co_return;
    }
};

// Removes its own effect when told of a spawn.
class SE_FakeSelfRemoving final : public AStatusEffectHandler, public IStatusEffectSpawnUnitSystem {
public:
    KivTask<> Execute(Ref<StatusEffect>, std::shared_ptr<KivCancellationToken>) override { co_return; }
    void Extend(StatusEffect&) override {}
    void Run(AStatusEffectHandler&, StatusEffect& statusEffect, const std::any&) override {
        // Recorded before the removal, while the effect's configId can still be read.
        EffectRuns().push_back("run " + std::to_string(statusEffect.configId));
        StatusEffectHelper::RemoveStatusEffect(statusEffect);
    }
};
class SE_FakeCounting final : public AStatusEffectHandler, public IStatusEffectSpawnUnitSystem {
public:
    KivTask<> Execute(Ref<StatusEffect>, std::shared_ptr<KivCancellationToken>) override { co_return; }
    void Extend(StatusEffect&) override {}
    void Run(AStatusEffectHandler&, StatusEffect& statusEffect, const std::any& argument) override {
        // The cast throws std::bad_any_cast unless the argument holds exactly an int.
        EffectRuns().push_back("run " + std::to_string(statusEffect.configId) + " " +
                               std::to_string(std::any_cast<int>(argument)));
    }
};

std::vector<uint8_t> Rows(const std::vector<DocUnitAI>& rows) { return TestSupport::AssetOf(rows); }

} // namespace

void RegisterUnitsTestTypes(TypeRegistry& r) {
    r.Attribute<UnitAIHandlerAttribute, AI_First>();
    r.Attribute<UnitAIHandlerAttribute, AI_Second>();
    r.Attribute<SkillActionAttribute, SA_Fake>();
    r.Attribute<StatusEffectHandlerAttribute, SE_FakeSelfRemoving>();
    r.Attribute<StatusEffectHandlerAttribute, SE_FakeCounting>();
    r.Event<ApplyRecord>();
    r.Event<RemoveRecord>();
    r.Event<HealRecord>();
    r.Event<TimerStartRecord>();
}

void UnitsFixture::SetUp() {
    // The clock is faked before the base set-up, so the boot already runs on the fixed time.
    Platform::Clock::SetFake(1'700'000'000'000);
    CarsFixture::SetUp();
    host = std::make_unique<Platform::Host>();
    host->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
    // Cleared after the base set-up, which drops whatever the boot itself recorded.
    AICheckResults().clear();
    AIStarted().clear();
    SkillStarted().clear();
    EffectRuns().clear();
    EffectEvents().clear();
}

void UnitsFixture::TearDown() {
    AIStarted().clear();
    SkillStarted().clear();
    // Holding ends before the gates open, so an apply raised by a resumed handler does not wait
    // again. Both come before the base tear-down, so no handler is left suspended across it.
    HoldApply(false);
    OpenApply();
    EffectEvents().clear();
    CarsFixture::TearDown();
    host.reset();
    Platform::Clock::UseReal();
}

void UnitsFixture::UseTestRows(int32_t aiId) {
    // Remembered so that RebootWithRows can put the same rows back.
    rowsAIId = aiId;
    const Quarvel::Tables& now = Tables();
    // A copy of every unit row; PlainUnitId's AIId is the one value changed.
    std::vector<DocUnit> units = now.TbUnit.DataList();
    for (DocUnit& row : units)
        if (row.Id == PlainUnitId) row.AIId = aiId;
    auto config = [](int32_t id, int32_t aiRow, std::string name) {
        DocUnitAIConfig row;
        row.Id = id;
        row.AIId = aiRow;
        row.Name = std::move(name);
        return row;
    };
    DocUnitAI ai;
    ai.Id = AIRow;
    ai.Configs = {config(1, AIRow, "AI_First"), config(2, AIRow, "AI_Second")};
    DocUnitAI broken;
    broken.Id = BrokenAIRow;
    // The first name is registered and the second is not, so the row mixes a usable handler with
    // an unknown one.
    broken.Configs = {config(3, BrokenAIRow, "AI_First"), config(4, BrokenAIRow, "AI_Nobody")};
    DocSkillAction first;
    first.Id = 11;
    first.Name = "SA_Fake";
    // Copied from the first action, so it keeps the name SA_Fake; its params make Check return 5
    // instead of 0.
    DocSkillAction refused = first;
    refused.Id = 12;
    refused.Params = {5};
    DocSkill skill;
    skill.Id = SkillRow;
    skill.Actions = {first, refused};
    auto effect = [](int32_t id, std::string handler, std::vector<int32_t> params) {
        DocStatusEffect row;
        row.Id = id;
        row.HandleName = std::move(handler);
        row.Params = std::move(params);
        return row;
    };
    std::vector<DocStatusEffect> effects{effect(HealingEffect, "SE_Healing", {}), effect(StopAttackEffect, "SE_StopAttack", {3000}),
                                         effect(SelfRemovingEffect, "SE_FakeSelfRemoving", {}),
                                         effect(CountingEffect, "SE_FakeCounting", {}),
                                         effect(UnknownHandlerEffect, "SE_Nobody", {})};
    // Four tables are replaced and the rest stay as shipped. The unit table keeps its other rows,
    // but the AI, skill and effect tables hold just the rows built above.
    TableConfigComponent::Instance->tables = Quarvel::Tables::Create(TestSupport::ShippedAssetsWith(
        {{"tbunit", TestSupport::AssetOf(units)},
         {"tbunitai", Rows({ai, broken})},
         {"tbskill", TestSupport::AssetOf(std::vector<DocSkill>{skill})},
         {"tbstatuseffect", TestSupport::AssetOf(effects)}}));
}

void UnitsFixture::RebootWithRows() {
    // The old host goes before the reboot and a new one needs its frame hook again, or Frames
    // would no longer run the game. The recorded lists are not cleared here, so they span the
    // reboot.
    host.reset();
    Reboot();
    host = std::make_unique<Platform::Host>();
    host->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
    UseTestRows(rowsAIId);
}

Unit& UnitsFixture::Fighter(int32_t hp, int32_t maxHp) {
    Unit* unit = UnitHelper::CreateUnit(Current(), {CarsTest::CarId, UnitType::Obstacle});
    unit->unitType = UnitType::Obstacle;
    auto* numeric = unit->AddComponent<NumericComponent>();
    // The maximum is written first, so it is already in place when Hp is set.
    NumericComponentSystem::Set(*numeric, NumericType::MaxHp, maxHp);
    NumericComponentSystem::Set(*numeric, NumericType::Hp, hp);
    return *unit;
}

} // namespace UnitsTest
