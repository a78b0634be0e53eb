/*
 * Checks how classes, systems and attributes are registered and looked up, at two levels. The
 * fixture tests boot a core whose TypeRegistry has been given this file's entities, awake systems
 * and attributes, then add entities to the root scene and read Trace() to see which awake ran. The
 * later tests build a TypeRegistry, a TypeSystems or a ClassSet by hand, with no core, and check
 * addresses, order and lookups. Records are compared by pointer, so an equal copy does not pass
 * for the original. Several expected lists follow registration order, so moving a registration can
 * break them.
 */
#include "EventTestSupport.h"

#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/Root.h"
#include "core/TypeRegistry.h"
#include "platform/Log.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

// Two classes under one full name: an entity that calls itself Twin and the class Quarvel::Twin.
namespace Quarvel {
class Twin {};
} // namespace Quarvel
namespace RegistryTwins {
class Twin : public Quarvel::Entity {
    // The full name comes out as "Quarvel.Twin" although the class lives in RegistryTwins, which
    // is what makes it clash with the other Twin.
    KIV_ENTITY(Twin)
};
} // namespace RegistryTwins

// Classes of short names ("Rg.R<7>"): such a name lives inside its string, so a record that moved
// would leave the name index pointing at freed room.
namespace Rg {
// Each N is a class of its own with its own type_info, so one template gives as many distinct
// records as a test wants.
template <int N>
class R {};
} // namespace Rg

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

// Declares five awake argument lists, and the fixture registers one system for each. A call with
// another list, such as (int, int), thus meets a class that has awake systems but none that fits.
class Gadget : public Entity,
               public IAwake<>,
               public IAwake<int>,
               public IAwake<std::string>,
               public IAwake<int, bool>,
               public IAwake<int, int, int, int> {
    KIV_ENTITY(Gadget)
};
// Has the awake without arguments only, so adding it with an int must run nothing.
class PlainOnly : public Entity, public IAwake<> {
    KIV_ENTITY(PlainOnly)
};
class Broken : public Entity, public IAwake<> {
    KIV_ENTITY(Broken)
};

// Each awake writes its arguments in a form of its own, so a trace line tells both which system
// ran and what it was given.
class GadgetAwake final : public AwakeSystem<Gadget> {
protected:
    void Awake(Gadget&) override { Trace().push_back("()"); }
};
class GadgetAwakeInt final : public AwakeSystem<Gadget, int> {
protected:
    void Awake(Gadget&, int a) override { Trace().push_back("(int " + std::to_string(a) + ")"); }
};
class GadgetAwakeString final : public AwakeSystem<Gadget, std::string> {
protected:
    void Awake(Gadget&, std::string a) override { Trace().push_back("(string " + a + ")"); }
};
class GadgetAwakeIntBool final : public AwakeSystem<Gadget, int, bool> {
protected:
    void Awake(Gadget&, int a, bool b) override {
        Trace().push_back("(int,bool " + std::to_string(a) + " " + (b ? "true" : "false") + ")");
    }
};
class GadgetAwakeFour final : public AwakeSystem<Gadget, int, int, int, int> {
protected:
    // The sum stands for all four values: 1, 2, 3, 4 is traced as "(4 ints 10)". It does not show
    // their order.
    void Awake(Gadget&, int a, int b, int c, int d) override {
        Trace().push_back("(4 ints " + std::to_string(a + b + c + d) + ")");
    }
};
class PlainOnlyAwake final : public AwakeSystem<PlainOnly> {
protected:
    void Awake(PlainOnly&) override { Trace().push_back("plain"); }
};
class BrokenAwake final : public AwakeSystem<Broken> {
protected:
    // The test looks for this message in the error log, so the two texts must stay the same.
    void Awake(Broken&) override { throw std::runtime_error("awake failed"); }
};

// Registration attributes with arguments, as other parts of the game record them.
class HandlerAttribute : public BaseAttribute {
public:
    explicit HandlerAttribute(std::string key) : Key(std::move(key)) {}
    std::string Key;
};
// The fixture does not register it, so asking the event system for it gives an empty set. The
// record tests use it to add an attribute to a class that is already listed.
class UnusedAttribute : public BaseAttribute {};
class SpeedHandler : public Object {};
// The pure virtual Run() means no instance can be made. Such a class is found by name but is left
// out of the set for its attribute.
class AbstractHandler : public Object {
public:
    virtual void Run() = 0;
};

class EventSystemRegistryTest : public SceneTest {
protected:
    // The seven systems start with GadgetAwake and end with BrokenAwake. TypesByAttributeAndByName
    // relies on both ends and on the count, so a system added here changes what it must expect.
    void RegisterTypes(TypeRegistry& r) override {
        r.Entity<Gadget>();
        r.Entity<PlainOnly>();
        r.Entity<Broken>();
        r.System<GadgetAwake>();
        r.System<GadgetAwakeInt>();
        r.System<GadgetAwakeString>();
        r.System<GadgetAwakeIntBool>();
        r.System<GadgetAwakeFour>();
        r.System<PlainOnlyAwake>();
        r.System<BrokenAwake>();
        // The argument goes to the attribute's constructor and is read back later as Key.
        r.Attribute<HandlerAttribute, SpeedHandler>("BP_SpeedUp");
        r.Attribute<HandlerAttribute, AbstractHandler>("BP_Abstract");
    }
};

} // namespace

TEST_F(EventSystemRegistryTest, AwakeSystemsAreChosenByTheArgumentTypesAsWritten) {
    // An empty ran means that no awake may run and, in debug builds, that exactly one warning is
    // logged.
    struct Case {
        std::function<void(Entity&)> add;
        std::vector<std::string> ran;
    };
    // Passed as a const lvalue, while the next case passes a temporary. Both must reach the
    // std::string system, so const and reference play no part in the choice.
    const std::string name = "wheel";
    std::vector<Case> cases = {
        {[](Entity& s) { s.AddChild<Gadget>(); }, {"()"}},
        {[](Entity& s) { s.AddChild<Gadget>(42); }, {"(int 42)"}},
        {[&](Entity& s) { s.AddChild<Gadget>(name); }, {"(string wheel)"}},
        {[](Entity& s) { s.AddChild<Gadget>(std::string("tyre")); }, {"(string tyre)"}},
        {[](Entity& s) { s.AddChild<Gadget>(7, true); }, {"(int,bool 7 true)"}},
        {[](Entity& s) { s.AddChild<Gadget>(1, 2, 3, 4); }, {"(4 ints 10)"}},
        {[](Entity& s) { s.AddComponent<Gadget>(FromPool, 5); }, {"(int 5)"}},
        {[](Entity& s) { s.AddChildWithId<Gadget>(99, 6); }, {"(int 6)"}},
        // Explicit template arguments convert at the call.
        {[](Entity& s) { s.AddChild<Gadget, int>(static_cast<short>(8)); }, {"(int 8)"}},
        // No system takes a double or (int, int): nothing runs.
        {[](Entity& s) { s.AddChild<Gadget>(2.5); }, {}},
        {[](Entity& s) { s.AddChild<Gadget>(1, 2); }, {}},
        {[](Entity& s) { s.AddChild<PlainOnly>(); }, {"plain"}},
        {[](Entity& s) { s.AddChild<PlainOnly>(5); }, {}},
        {[](Entity& s) { s.AddComponent(PlainOnly::StaticType()); }, {"plain"}},
    };
    // Trace and log capture start afresh in each pass, so the counts belong to one case and a
    // failure names its index.
    for (size_t i = 0; i < cases.size(); ++i) {
        Trace().clear();
        Platform::LogCapture log;
        cases[i].add(*scene);
        EXPECT_EQ(Trace(), cases[i].ran) << "case " << i;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "case " << i;
#ifndef NDEBUG
        // A class with awake systems of other arguments only gets a warning.
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), cases[i].ran.empty() ? 1 : 0) << "case " << i;
#endif
    }
}

TEST_F(EventSystemRegistryTest, AThrowingAwakeIsLoggedAndTheEntityStaysAttached) {
    Platform::LogCapture log;
    Broken* broken = scene->AddChild<Broken>();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "awake failed"), 1);
    ASSERT_NE(broken, nullptr);
    // The exception ends the awake only: the child was attached and can still be found by its id.
    EXPECT_EQ(scene->GetChild<Broken>(broken->Id), broken);
}

TEST_F(EventSystemRegistryTest, TypesByAttributeAndByName) {
    const auto& systems = events->GetTypes<ObjectSystemAttribute>();
    // The core's own systems come first; this test's seven follow in registration order.
    size_t first = 0;
    while (first < systems.Count() && systems.Items()[first]->Class != std::type_index(typeid(GadgetAwake))) ++first;
    // Were GadgetAwake not listed, the search would stop at Count() and the difference would be 0.
    ASSERT_EQ(systems.Count() - first, 7u);
    EXPECT_EQ(systems.Items().back()->Class, std::type_index(typeid(BrokenAwake)));

    const auto& handlers = events->GetTypes<HandlerAttribute>();
    ASSERT_EQ(handlers.Count(), 1u); // the abstract one is not listed
    const ClassInfo* speed = handlers.Items().front();
    // Stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(speed->GetAttribute<HandlerAttribute>(), nullptr);
    EXPECT_EQ(speed->GetAttribute<HandlerAttribute>()->Key, "BP_SpeedUp");
    EXPECT_NE(speed->CreateInstance(), nullptr);

    EXPECT_EQ(events->GetTypes<UnusedAttribute>().Count(), 0u);

    const ClassInfo& gadget = events->GetType("Quarvel.Gadget");
    // The record points at the very EntityType object that StaticType() returns, so addresses are
    // compared.
    EXPECT_EQ(gadget.EntityClass, &Gadget::StaticType());
    // Both ways of asking must lead to one record, not to two with the same content.
    EXPECT_EQ(&events->GetType("Quarvel.EntityScene"), events->GetTypes().at("Quarvel.EntityScene"));
    // An unknown name throws here, whereas TypeRegistry::Find answers with null.
    EXPECT_THROW(events->GetType("Quarvel.Nothing"), std::out_of_range);
    // Listed by name all the same.
    EXPECT_NE(events->GetTypes().count(FullClassName(typeid(AbstractHandler))), 0u);
}

TEST_F(EventSystemRegistryTest, AClassRegisteredTwiceIsAStartUpErrorInDebugBuilds) {
    // A registry apart from the booted one, so the fixture's own registration of these classes
    // does not count as the first.
    TypeRegistry r;
    r.Entity<Gadget>();
    r.System<GadgetAwake>();
#ifndef NDEBUG
    EXPECT_THROW(r.Entity<Gadget>(), std::logic_error);
    EXPECT_THROW(r.System<GadgetAwake>(), std::logic_error);
#else
    // Outside debug builds the repeat is accepted and adds no record: Gadget and GadgetAwake make
    // two.
    r.Entity<Gadget>();
    EXPECT_EQ(r.Classes().size(), 2u);
#endif
}

TEST_F(EventSystemRegistryTest, ASystemRefusesAnEntityOfAnotherClass) {
    const TypeSystems::List systems =
        events->GetTypeSystems().GetSystems(Gadget::StaticType(), KindOf<IAwakeSystem<>>());
    // front() below needs at least one system in the list.
    ASSERT_FALSE(systems.empty());
    PlainOnly* plain = scene->AddChild<PlainOnly>();
    // The cast holds because the list was fetched for this very kind. Run() takes a plain Entity&,
    // so the compiler cannot catch the wrong class and the system has to refuse it while running.
    EXPECT_THROW(static_cast<IAwakeSystem<>*>(systems.front())->Run(*plain), std::runtime_error);
}

namespace {

// Blocks of a hundred: compilers bound how many terms one fold may have.
template <int First, size_t... N>
void RegisterShortNamedBlock(TypeRegistry& r, std::vector<ClassInfo*>& records, std::index_sequence<N...>) {
    (records.push_back(&r.Attribute<EnableClassAttribute, Rg::R<First + static_cast<int>(N)>>()), ...);
}

// The comma folds run left to right, so blocks and the numbers inside them are registered in
// rising order and records[i] belongs to R<i>. Block 3, for example, covers R<300> to R<399>, and
// eleven blocks give 1100 records.
template <size_t... Block>
std::vector<ClassInfo*> RegisterShortNamed(TypeRegistry& r, std::index_sequence<Block...>) {
    // Addresses are collected while registration goes on, so a registry that moved its records
    // when growing would leave the early ones dangling.
    std::vector<ClassInfo*> records;
    (RegisterShortNamedBlock<static_cast<int>(Block) * 100>(r, records, std::make_index_sequence<100>{}), ...);
    return records;
}

// Every record is where registration left it, listed in order and found by class and by name.
void ExpectListed(const TypeRegistry& r, const std::vector<ClassInfo*>& records) {
    // A failed ASSERT leaves this helper but not the test that called it. Comparing pointers
    // catches a record that was moved or copied with its content intact.
    ASSERT_EQ(r.Classes(), records);
    ASSERT_EQ(r.ByName().size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        // Position and template argument are the same number, so the name for i = 7 is "Rg.R<7>".
        const std::string name = "Rg.R<" + std::to_string(i) + ">";
        ASSERT_EQ(records[i]->FullName, name);
        // The index by name and the index by class are separate ways in, and both must end at the
        // same record.
        ASSERT_EQ(r.Find(name), records[i]) << name;
        ASSERT_EQ(r.Find(records[i]->Class), records[i]) << name;
    }
}

} // namespace

TEST(TypeRegistryRecords, StayPutAsTheListGrowsAndWhenTheRegistryMoves) {
    TypeRegistry r;
    // More classes than the game lists, so the records span several chunks.
    const std::vector<ClassInfo*> records = RegisterShortNamed(r, std::make_index_sequence<11>{});
    ExpectListed(r, records);

    TypeRegistry moved(std::move(r));
    ExpectListed(moved, records);

    TypeRegistry assigned;
    // Gives the target a record of its own before the assignment. It must be dropped: if Gadget
    // stayed, Classes() would hold 1101 records instead of 1100.
    assigned.Entity<Gadget>();
    assigned = std::move(moved);
    ExpectListed(assigned, records);
}

TEST(TypeRegistryRecords, AClassNamedLikeAListedOneLeavesNothingBehind) {
    TypeRegistry r;
    ClassInfo& entity = r.Entity<RegistryTwins::Twin>();
    ASSERT_EQ(entity.FullName, "Quarvel.Twin");
#ifndef NDEBUG
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument. The throw must leave no entry behind, which the lookups below check.
    EXPECT_THROW((r.Attribute<EnableClassAttribute, Quarvel::Twin>()), std::logic_error);
#else
    // Release builds keep the first class of the name and record the attribute there.
    ClassInfo& kept = r.Attribute<EnableClassAttribute, Quarvel::Twin>();
    EXPECT_EQ(&kept, &entity);
#endif
    // Holds in both kinds of build: the name belongs to the entity, and the second class is not
    // entered under its own type either.
    EXPECT_EQ(r.Find(std::type_index(typeid(Quarvel::Twin))), nullptr);
    EXPECT_EQ(r.Find("Quarvel.Twin"), &entity);
    // Registering once more shows that the refused class left no gap: the new record comes right
    // after the entity in the list.
    ClassInfo& later = r.Entity<Gadget>();
    EXPECT_EQ(r.Classes(), (std::vector<ClassInfo*>{&entity, &later}));
    EXPECT_EQ(r.Find("Quarvel.Gadget"), &later);
    EXPECT_EQ(r.Find(std::type_index(typeid(Gadget))), &later);
}

TEST(TypeRegistryRecords, RegistriesAliveAtOnceEachKeepTheirOwnRecords) {
    TypeRegistry older;
    ClassInfo& olderGadget = older.Entity<Gadget>();
    TypeRegistry newer;
    // What one registry has listed must be unknown to another, even while both are alive.
    EXPECT_EQ(newer.Find(std::type_index(typeid(Gadget))), nullptr);
    ClassInfo& newerGadget = newer.Entity<Gadget>();
    ClassInfo& newerSpeed = newer.Attribute<HandlerAttribute, SpeedHandler>("new");
    EXPECT_NE(&newerGadget, &olderGadget);

    // The older one lists what the newer one listed as new to it, and finds its own records.
    ClassInfo& olderSpeed = older.Attribute<HandlerAttribute, SpeedHandler>("old");
    EXPECT_NE(&olderSpeed, &newerSpeed);
    // Calls alternate between the registries, so a record remembered from one and handed out by
    // the other would show up here. An attribute on a listed class returns the record it already
    // has.
    EXPECT_EQ((&older.Attribute<UnusedAttribute, Gadget>()), &olderGadget);
    EXPECT_EQ((&older.Attribute<HandlerAttribute, SpeedHandler>("old again")), &olderSpeed);
    EXPECT_EQ(older.Classes(), (std::vector<ClassInfo*>{&olderGadget, &olderSpeed}));
    // The same attribute type may sit on a class twice: "old" and "old again" are both kept. The
    // newer registry's record still has "new" alone.
    ASSERT_EQ(olderSpeed.Attributes.size(), 2u);
    EXPECT_EQ(newerSpeed.Attributes.size(), 1u);
    // Registering an entity adds no attribute by itself, and the UnusedAttribute went to the older
    // registry's Gadget.
    EXPECT_EQ(newerGadget.Attributes.size(), 0u);
#ifndef NDEBUG
    EXPECT_THROW(older.Entity<Gadget>(), std::logic_error);
    EXPECT_THROW(newer.Entity<Gadget>(), std::logic_error);
#endif
}

TEST(TypeRegistryRecords, AMovedRegistryGoesOnFindingItsClasses) {
    TypeRegistry r;
    ClassInfo& gadget = r.Entity<Gadget>();
    ClassInfo& speed = r.Attribute<HandlerAttribute, SpeedHandler>("first");

    TypeRegistry moved(std::move(r));
    EXPECT_EQ((&moved.Attribute<HandlerAttribute, SpeedHandler>("second")), &speed);
    ClassInfo& plain = moved.Entity<PlainOnly>();
    EXPECT_EQ((&moved.Attribute<UnusedAttribute, PlainOnly>()), &plain);
#ifndef NDEBUG
    // The move carries along the knowledge that Gadget is listed, so a repeat is still refused.
    EXPECT_THROW(moved.Entity<Gadget>(), std::logic_error);
#endif
    EXPECT_EQ(moved.Classes(), (std::vector<ClassInfo*>{&gadget, &speed, &plain}));
    EXPECT_EQ(speed.Attributes.size(), 2u);

    // The registry moved from starts over: the records it had went with the move.
    ClassInfo& again = r.Entity<Gadget>();
    // The first record is still held by the registry moved to, so the new one must have another
    // address.
    EXPECT_NE(&again, &gadget);
    EXPECT_EQ(r.Classes(), (std::vector<ClassInfo*>{&again}));
    EXPECT_EQ(moved.Find("Quarvel.Gadget"), &gadget);

    TypeRegistry assigned;
    assigned = std::move(moved);
    EXPECT_EQ((&assigned.Attribute<UnusedAttribute, Gadget>()), &gadget);
    // Gadget, SpeedHandler and PlainOnly. Attributes added to listed classes do not raise the
    // count.
    EXPECT_EQ(assigned.Classes().size(), 3u);
}

namespace {
// Has the same entity and argument list as GadgetAwake, so both land under one class and kind,
// where they must keep their order.
class GadgetAwakeSecond final : public AwakeSystem<Gadget> {
protected:
    void Awake(Gadget&) override {}
};
} // namespace

TEST(TypeSystemsFiling, ByClassAndKindInRegistrationOrder) {
    // Owns the systems, while the lookups give out plain pointers to them, so the list has to
    // outlive each use of a result.
    std::vector<std::unique_ptr<ISystemType>> list;
    list.push_back(std::make_unique<GadgetAwakeInt>());
    list.push_back(std::make_unique<GadgetAwake>());
    list.push_back(std::make_unique<PlainOnlyAwake>());
    list.push_back(std::make_unique<GadgetAwakeSecond>());
    list.push_back(std::make_unique<BrokenAwake>());
    TypeSystems filed;
    filed.Build(list);

    using Systems = std::vector<ISystemType*>;
    // Copies the list found into a vector, so results can be compared with an expected vector by
    // content and order.
    auto systems = [&](const EntityType& type, const SystemKind& kind) {
        const TypeSystems::List found = filed.GetSystems(type, kind);
        return Systems(found.begin(), found.end());
    };
    const SystemKind& plain = KindOf<IAwakeSystem<>>();
    const SystemKind& withInt = KindOf<IAwakeSystem<int>>();
    // Positions 1 and 3 hold the two systems without arguments. The int system at position 0 is
    // filed under a kind of its own.
    EXPECT_EQ(systems(Gadget::StaticType(), plain), (Systems{list[1].get(), list[3].get()}));
    EXPECT_EQ(systems(Gadget::StaticType(), withInt), Systems{list[0].get()});
    EXPECT_EQ(systems(PlainOnly::StaticType(), plain), Systems{list[2].get()});
    EXPECT_EQ(systems(Broken::StaticType(), plain), Systems{list[4].get()});
    EXPECT_TRUE(systems(PlainOnly::StaticType(), withInt).empty());
    // A kind first asked for after the filing.
    EXPECT_TRUE(systems(Gadget::StaticType(), KindOf<IAwakeSystem<double, double, double>>()).empty());
    // A class without systems has no entry at all, so callers must be ready for null.
    EXPECT_EQ(filed.GetOneTypeSystems(RegistryTwins::Twin::StaticType()), nullptr);

    const OneTypeSystems* gadget = filed.GetOneTypeSystems(Gadget::StaticType());
    const OneTypeSystems* plainOnly = filed.GetOneTypeSystems(PlainOnly::StaticType());
    ASSERT_NE(gadget, nullptr);
    ASSERT_NE(plainOnly, nullptr);
    // Asks whether the class has an awake system of a kind other than the one given. Gadget has
    // the int one beside the plain one; PlainOnly has nothing beside the plain one, but does when
    // asked about int.
    EXPECT_TRUE(filed.HasOtherAwake(*gadget, plain));
    EXPECT_FALSE(filed.HasOtherAwake(*plainOnly, plain));
    EXPECT_TRUE(filed.HasOtherAwake(*plainOnly, withInt));

    // Filing again starts from nothing.
    list.erase(list.begin(), list.begin() + 2);
    // The erase destroyed GadgetAwakeInt and GadgetAwake, so an entry kept from the first filing
    // would dangle. PlainOnlyAwake is now at 0 and GadgetAwakeSecond at 1.
    filed.Build(list);
    EXPECT_EQ(systems(Gadget::StaticType(), plain), Systems{list[1].get()});
    EXPECT_TRUE(systems(Gadget::StaticType(), withInt).empty());
}

TEST(ClassSets, ClassesAddedWithoutALookupAreFoundAndKeptInOrder) {
    // The set stores pointers to these records, so they are declared before it and outlive it.
    ClassInfo a(typeid(Gadget), "A"), b(typeid(PlainOnly), "B"), c(typeid(Broken), "C");
    EntityEventSystem::ClassSet set;
    set.AddNew(&a);
    set.AddNew(&b);
    // First lookup after two plain additions: the set must know the classes that came in without
    // one.
    EXPECT_TRUE(set.Contains(&b));
    EXPECT_FALSE(set.Add(&a));
    // Added after lookups have been made, so the set must take in late arrivals as well; Add(&c)
    // below returns false because of it.
    set.AddNew(&c);
    EXPECT_TRUE(set.Remove(&b));
    EXPECT_EQ(set.Items(), (std::vector<const ClassInfo*>{&a, &c}));
    EXPECT_FALSE(set.Add(&c));
    // A removed class counts as new and goes to the end. From {a, c} this gives {a, c, b}, and
    // removing a leaves {c, b}.
    EXPECT_TRUE(set.Add(&b));
    EXPECT_TRUE(set.Remove(&a));
    EXPECT_FALSE(set.Contains(&a));
    EXPECT_EQ(set.Items(), (std::vector<const ClassInfo*>{&c, &b}));
}
