/*
 * Pins down how entities join the tree, move within it and leave it: failure texts, lookups,
 * dispose order, pooling, loading of saved subtrees and the moment memory is freed. Destroy and
 * deserialize systems append lines to the shared Trace(), from which the tests read the order the
 * core ran them in. Memory is followed through g_alive, which the constructor and destructor of
 * TreeNode move up and down. Disposing and freeing are separate steps, so tests about memory run a
 * frame, a collection or a shutdown between their checks. A test that shuts the core down boots it
 * again for TearDown.
 */
#include "EventTestSupport.h"

#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/ObjectPool.h"
#include "core/Root.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarvel {
// The private setters, for the failures no public operation can reach.
struct EntityTestAccess {
    static void SetParent(Entity& e, Entity* parent) { e.SetParent(parent); }
    static void SetComponentParent(Entity& e, Entity* parent) { e.SetComponentParent(parent); }
    static void SetDomain(Entity& e, Entity* domain) { e.SetDomain(domain); }
};
} // namespace Quarvel

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

// What a destroy system of the parent saw.
struct DestroyView {
    bool disposed = false;
    bool hadParent = false;
    bool hadDomain = false;
    bool membersGone = false;
};
// Written by NodeDestroy while the node labelled parent is being disposed, and read once Dispose
// has returned. SetUp clears it so that no view carries over from an earlier test.
DestroyView g_parentView;

// Counts the TreeNode objects in memory, including disposed ones and those idle in the pool. Tests
// compare it with its value at their start and not with zero.
int g_alive = 0;

class TreeNode : public Entity, public IDestroy {
    KIV_ENTITY(TreeNode)
public:
    TreeNode() { ++g_alive; }
    ~TreeNode() override { --g_alive; }
    std::string label;
};
class TreeComp : public Entity, public IDestroy {
    KIV_ENTITY(TreeComp)
public:
    std::string label;
};
class OtherComp : public Entity, public IDestroy {
    KIV_ENTITY(OtherComp)
public:
    std::string label;
};
// This and the next two are saved classes: besides the live maps, they are entered in their
// owner's componentsDB or childrenDB, and their deserialize system runs when they are loaded.
class SavedComp : public Entity, public ISerializeToEntity, public IDeserialize {
    KIV_ENTITY(SavedComp)
};
class SavedChild : public Entity, public ISerializeToEntity, public IDeserialize {
    KIV_ENTITY(SavedChild)
};
class SavedRoot : public Entity, public ISerializeToEntity, public IDeserialize {
    KIV_ENTITY(SavedRoot)
};
class PooledItem : public Entity, public IAwake<int>, public IDestroy {
    KIV_ENTITY(PooledItem)
public:
    int configId = 0;
};
// Belongs on a TreeNode. Debug builds check the owner when it is added and throw for another one.
class OwnedPart : public Entity {
    KIV_ENTITY(OwnedPart)
    KIV_COMPONENT_OF(TreeNode)
};

template <class T>
std::string LabelOf(T& e) {
    // An entity without a label is traced under its class name, so the line still tells what was
    // destroyed.
    return e.label.empty() ? e.GetEntityType().Name : e.label;
}

class NodeDestroy final : public DestroySystem<TreeNode> {
protected:
    void Destroy(TreeNode& self) override {
        Trace().push_back("destroy " + LabelOf(self));
        // Other TreeNodes pass through this system as well, so the label picks the one to look at.
        // The state has to be read here, since parent and domain are null once Dispose has
        // returned.
        if (self.label == "parent") {
            g_parentView.disposed = self.IsDisposed();
            g_parentView.hadParent = self.Parent() != nullptr;
            g_parentView.hadDomain = self.Domain() != nullptr;
            g_parentView.membersGone = self.ComponentsOrNull() == nullptr && self.ChildrenOrNull() == nullptr;
        }
    }
};
class CompDestroy final : public DestroySystem<TreeComp> {
protected:
    void Destroy(TreeComp& self) override { Trace().push_back("destroy " + LabelOf(self)); }
};
class OtherDestroy final : public DestroySystem<OtherComp> {
protected:
    void Destroy(OtherComp& self) override { Trace().push_back("destroy " + LabelOf(self)); }
};
// One template serves the three saved classes. The class name and Id in the line tell the entities
// apart, which the load test needs for its two SavedComp entities.
template <class T>
class TraceDeserialize final : public DeserializeSystem<T> {
protected:
    void Deserialize(T& self) override {
        Trace().push_back("deserialize " + self.GetEntityType().Name + " " + std::to_string(self.Id));
    }
};
class ItemAwake final : public AwakeSystem<PooledItem, int> {
protected:
    void Awake(PooledItem& self, int configId) override { self.configId = configId; }
};
class ItemDestroy final : public DestroySystem<PooledItem> {
protected:
    // The pool leaves the fields of a returned object as they are, so a value that must not reach
    // the next life is reset here.
    void Destroy(PooledItem& self) override { self.configId = 0; }
};

class EntityTreeTest : public SceneTest {
protected:
    void SetUp() override {
        g_parentView = {};
        SceneTest::SetUp();
    }
    void RegisterTypes(TypeRegistry& r) override {
        r.Entity<TreeNode>();
        r.Entity<TreeComp>();
        r.Entity<OtherComp>();
        r.Entity<SavedComp>();
        r.Entity<SavedChild>();
        r.Entity<SavedRoot>();
        r.Entity<PooledItem>();
        r.Entity<OwnedPart>();
        r.System<NodeDestroy>();
        r.System<CompDestroy>();
        r.System<OtherDestroy>();
        r.System<TraceDeserialize<SavedComp>>();
        r.System<TraceDeserialize<SavedChild>>();
        r.System<TraceDeserialize<SavedRoot>>();
        r.System<ItemAwake>();
        r.System<ItemDestroy>();
    }
    // The parent holds the Ref to the new node. The returned pointer does not keep it alive, so a
    // test that needs the node beyond disposal takes a Ref of its own.
    TreeNode* Node(Entity& parent, const std::string& label) {
        TreeNode* n = parent.AddChild<TreeNode>();
        n->label = label;
        return n;
    }
    // Runs f and returns the text of what it threw, so the wording can be compared exactly. A call
    // that does not throw gives "(no error)", which then fails the comparison instead of passing
    // unnoticed.
    std::string Message(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

} // namespace

TEST_F(EntityTreeTest, FailureTextsAreExact) {
    TreeNode* node = Node(*scene, "node");
    TreeComp* comp = node->AddComponent<TreeComp>();
    // This message names the class with its Quarvel prefix, while the parent and domain messages
    // further down use the bare class name.
    EXPECT_EQ(Message([&] { node->AddComponent<TreeComp>(); }), "entity already has component: Quarvel.TreeComp");
    EXPECT_EQ(node->GetComponent<TreeComp>(), comp); // the existing one is untouched
    EXPECT_FALSE(comp->IsDisposed());

    // Adopting an existing entity of a class already present fails the same way.
    TreeNode* other = Node(*scene, "other");
    TreeComp* second = other->AddComponent<TreeComp>();
    EXPECT_EQ(Message([&] { node->AddComponent(*second); }), "entity already has component: Quarvel.TreeComp");
    // The refusal leaves second where it was. Had it been detached first, the failed call would
    // have left it without an owner.
    EXPECT_EQ(second->Parent(), other);

    EXPECT_EQ(Message([&] { EntityTestAccess::SetParent(*node, nullptr); }), "cant set parent null: TreeNode");
    EXPECT_EQ(Message([&] { EntityTestAccess::SetComponentParent(*node, nullptr); }), "cant set parent null: TreeNode");
    EXPECT_EQ(Message([&] { node->AddChild(*node); }), "cant set parent self: TreeNode");
    EXPECT_EQ(Message([&] { EntityTestAccess::SetDomain(*node, nullptr); }), "domain cant set null: TreeNode");

    // A disposed entity has no domain, so nothing can be attached to it. The text names the
    // intended member first and the parent second, as "TreeComp TreeNode" shows.
    other->Dispose();
    EXPECT_EQ(Message([&] { other->AddChild<TreeNode>(); }),
              "cant set parent because parent domain is null: TreeNode TreeNode");
    EXPECT_EQ(Message([&] { other->AddComponent<TreeComp>(); }),
              "cant set parent because parent domain is null: TreeComp TreeNode");
    // None of the failed calls above has moved node, not even the attempts to give it a null
    // parent or itself.
    EXPECT_EQ(node->Parent(), scene);
}

TEST_F(EntityTreeTest, DisposeTakesMembersFirstThenDestroySystemsThenLeavesParent) {
    TreeNode* parent = Node(*scene, "parent");
    parent->AddComponent<TreeComp>()->label = "comp";
    parent->AddComponent<OtherComp>()->label = "other";
    TreeNode* childA = Node(*parent, "childA");
    childA->AddComponent<TreeComp>()->label = "childA.comp";
    Node(*parent, "childB");
    int64_t parentInstance = parent->InstanceId();
    // Idle maps may already be in the pool, so the check after the dispose works from this
    // baseline and takes a reading below zero as none.
    long mapsBefore = ObjectPool::Instance()->Count<ComponentMap>();

    parent->Dispose();

    // Members go depth first in the order they were added, components before children. An entity's
    // own members come ahead of it, so childA.comp precedes childA, and the parent comes last.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"destroy comp", "destroy other", "destroy childA.comp",
                                                 "destroy childA", "destroy childB", "destroy parent"}));
    // While its destroy system runs, the parent already counts as disposed and its members are
    // gone, but it can still reach its own parent and domain. These links are cut only afterwards,
    // and the checks below find them null.
    EXPECT_TRUE(g_parentView.disposed);
    EXPECT_TRUE(g_parentView.hadParent);
    EXPECT_TRUE(g_parentView.hadDomain);
    EXPECT_TRUE(g_parentView.membersGone);

    EXPECT_TRUE(parent->IsDisposed());
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(parent->Domain(), nullptr);
    EXPECT_EQ(parent->Status(), EntityStatus::None);
    EXPECT_EQ(scene->GetChild<TreeNode>(parent->Id), nullptr);
    EXPECT_EQ(Root::Instance()->Get(parentInstance), nullptr);
    // Both component maps (the parent's and childA's) went back to the pool.
    EXPECT_EQ(ObjectPool::Instance()->Count<ComponentMap>(), std::max(mapsBefore, 0L) + 2);

    Trace().clear();
    // Disposing again, or removing a component from a disposed entity, does nothing: no destroy
    // system runs a second time.
    parent->Dispose();
    parent->RemoveComponent<TreeComp>();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(parent->GetComponent<TreeComp>(), nullptr);
}

TEST_F(EntityTreeTest, EmptiedMapsAndSavedSetsGoBackToThePool) {
    TreeNode* node = Node(*scene, "node");
    node->AddComponent<SavedComp>();
    node->AddComponent<TreeComp>();
    SavedChild* saved = node->AddChild<SavedChild>();
    TreeNode* plain = Node(*node, "plain");
    // Each set exists because of one member, SavedComp among the components and SavedChild among
    // the children.
    ASSERT_NE(node->componentsDB, nullptr);
    ASSERT_NE(node->childrenDB, nullptr);
    // Only members of saved classes are in the saved sets.
    EXPECT_EQ(node->componentsDB->Count(), 1u);
    EXPECT_EQ(node->childrenDB->Count(), 1u);
    EXPECT_TRUE(node->childrenDB->Contains(*saved));
    EXPECT_FALSE(node->childrenDB->Contains(*plain));

    long sets = std::max(ObjectPool::Instance()->Count<EntitySet>(), 0L);
    node->RemoveComponent<SavedComp>();
    // SavedComp was the only saved component, so the emptied set leaves the field null and goes
    // back to the pool.
    EXPECT_EQ(node->componentsDB, nullptr);
    EXPECT_EQ(ObjectPool::Instance()->Count<EntitySet>(), sets + 1);
    EXPECT_NE(node->ComponentsOrNull(), nullptr); // TreeComp is still there
    node->RemoveComponent<TreeComp>();
    EXPECT_EQ(node->ComponentsOrNull(), nullptr);

    // The child side works alike: the saved set goes with its last saved child, while the live map
    // stays until plain is disposed too.
    saved->Dispose();
    EXPECT_EQ(node->childrenDB, nullptr);
    EXPECT_NE(node->ChildrenOrNull(), nullptr);
    plain->Dispose();
    EXPECT_EQ(node->ChildrenOrNull(), nullptr);
}

TEST_F(EntityTreeTest, LookupsMissWithNull) {
    TreeNode* node = Node(*scene, "node");
    TreeComp* comp = node->AddComponent<TreeComp>();
    TreeNode* child = Node(*node, "child");
    EXPECT_EQ(node->GetComponent<OtherComp>(), nullptr);
    EXPECT_EQ(node->GetComponent(OtherComp::StaticType()), nullptr);
    EXPECT_EQ(node->GetComponent(TreeComp::StaticType()), comp);
    EXPECT_EQ(node->GetChild<TreeNode>(child->Id + 1), nullptr);
    EXPECT_EQ(node->GetChild<TreeComp>(child->Id), nullptr); // present, another class
    EXPECT_EQ(node->GetChild<TreeNode>(child->Id), child);
    // The typed getter checks the class. There is a parent, but it is a TreeNode, so asking for a
    // TreeComp gives null.
    EXPECT_EQ(child->GetParent<TreeComp>(), nullptr);
    EXPECT_EQ(child->GetParent<TreeNode>(), node);
    EXPECT_EQ(comp->Id, node->Id); // a component carries its parent's Id
    EXPECT_TRUE(comp->HasStatus(EntityStatus::IsComponent));
    EXPECT_FALSE(child->HasStatus(EntityStatus::IsComponent));
}

TEST_F(EntityTreeTest, AttachingMovesBetweenParentsAndToTheSameParentChangesNothing) {
    TreeNode* a = Node(*scene, "a");
    TreeNode* b = Node(*scene, "b");
    TreeNode* child = Node(*a, "child");
    int64_t instance = child->InstanceId();
    // The move also takes the child out of a. It was the only child there, so a is left without a
    // child map.
    b->AddChild(*child);
    EXPECT_EQ(child->Parent(), b);
    EXPECT_EQ(a->ChildrenOrNull(), nullptr);
    EXPECT_EQ(b->GetChild<TreeNode>(child->Id), child);
    EXPECT_EQ(child->InstanceId(), instance); // not registered again

    b->AddChild(*child);
    // Attaching to the current parent must not list the child twice.
    EXPECT_EQ(b->ChildrenOrNull()->Count(), 1u);

    // A component moved to be a child leaves its old owner's components.
    TreeComp* comp = a->AddComponent<TreeComp>();
    // The same call changes the role of a component: it drops the IsComponent status and is then
    // found by Id among the children of b.
    b->AddChild(*comp);
    EXPECT_EQ(a->GetComponent<TreeComp>(), nullptr);
    EXPECT_EQ(b->GetChild<TreeComp>(comp->Id), comp);
    EXPECT_FALSE(comp->HasStatus(EntityStatus::IsComponent));
}

TEST_F(EntityTreeTest, ASecondChildWithATakenIdIsRefusedBeforeAnythingChanges) {
    TreeNode* node = Node(*scene, "node");
    TreeNode* first = node->AddChildWithId<TreeNode>(77);
    TreeNode* other = Node(*scene, "other");
    // Ids have to be unique among the children of one parent, not across the tree, so 77 is free
    // under other. The clash comes only when mover is to join node.
    TreeNode* mover = other->AddChildWithId<TreeNode>(77);
    EXPECT_THROW(node->AddChildWithId<TreeNode>(77), std::runtime_error);
    EXPECT_THROW(node->AddChild(*mover), std::runtime_error);
    EXPECT_EQ(node->GetChild<TreeNode>(77), first);
    EXPECT_EQ(mover->Parent(), other); // still where it was
    EXPECT_EQ(other->GetChild<TreeNode>(77), mover);
}

TEST_F(EntityTreeTest, RemoveComponentOfAStaleEntityLeavesTheNewerOneAlone) {
    TreeNode* node = Node(*scene, "node");
    // The Ref keeps the component's memory after its removal, so the stale entity can still be
    // passed in below.
    Ref<TreeComp> old = node->AddComponent<TreeComp>();
    node->RemoveComponent<TreeComp>();
    EXPECT_TRUE(old->IsDisposed());
    TreeComp* newer = node->AddComponent<TreeComp>();
    // old has the class of the attached component but is not the attached one. Removal by class
    // alone would take newer away, so the entity passed in has to count as well.
    node->RemoveComponent(*old);
    EXPECT_EQ(node->GetComponent<TreeComp>(), newer);
    EXPECT_FALSE(newer->IsDisposed());
    node->RemoveComponent(*newer);
    EXPECT_EQ(node->GetComponent<TreeComp>(), nullptr);
    EXPECT_TRUE(newer->IsDisposed());
}

TEST_F(EntityTreeTest, LoadedSubtreeIsRegisteredAndDeserializedOnceBottomUp) {
    // What the save reader leaves: entities without status or instance id, linked through
    // their saved sets only.
    auto make = [](const EntityType& type, int64_t id) {
        Ref<Entity> e(type.NewObject(false));
        e->Id = id;
        return e;
    };
    // The Ids repeat because a component carries the Id of its owner: comp shares 1 with root, and
    // grandComp shares 2 with child.
    Ref<Entity> root = make(SavedRoot::StaticType(), 1);
    Ref<Entity> comp = make(SavedComp::StaticType(), 1);
    Ref<Entity> child = make(SavedChild::StaticType(), 2);
    Ref<Entity> grandComp = make(SavedComp::StaticType(), 2);
    root->componentsDB = new EntitySet();
    root->componentsDB->Add(*comp);
    root->childrenDB = new EntitySet();
    root->childrenDB->Add(*child);
    child->componentsDB = new EntitySet();
    child->componentsDB->Add(*grandComp);
    EXPECT_EQ(root->Status(), EntityStatus::None);

    TreeNode* holder = Node(*scene, "holder");
    // Attaching the root brings in all four entities. The saved sets are followed downwards, and
    // each entity on the way gets an instance id, its registration and the scene as its domain.
    holder->AddChild(*root);

    // An entity comes after its members, so a deserialize system finds them already deserialized.
    // Children come before components here, the reverse of the order in Dispose: the child with
    // its component, then root's component, then root.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"deserialize SavedComp 2", "deserialize SavedChild 2",
                                                 "deserialize SavedComp 1", "deserialize SavedRoot 1"}));
    for (Entity* e : {root.get(), comp.get(), child.get(), grandComp.get()}) {
        EXPECT_NE(e->InstanceId(), 0);
        EXPECT_EQ(Root::Instance()->Get(e->InstanceId()), e);
        EXPECT_TRUE(e->HasStatus(EntityStatus::IsRegister));
        EXPECT_TRUE(e->HasStatus(EntityStatus::IsCreated));
        // The missing IsNew sets loaded entities apart from freshly made ones, such as the
        // PooledItem in a later test.
        EXPECT_FALSE(e->HasStatus(EntityStatus::IsNew));
        EXPECT_EQ(e->Domain(), scene);
    }
    // Before the attach only the saved sets linked these entities. The typed lookups finding them
    // shows that the live members were filled from those sets.
    EXPECT_EQ(root->GetComponent<SavedComp>(), comp.get());
    EXPECT_EQ(root->GetChild<SavedChild>(2), child.get());
    EXPECT_EQ(child->GetComponent<SavedComp>(), grandComp.get());
    EXPECT_EQ(comp->Parent(), root.get());
    EXPECT_TRUE(grandComp->HasStatus(EntityStatus::IsComponent));
    EXPECT_TRUE(holder->childrenDB->Contains(*root));

    // Moving it, also into another scene, neither registers it again nor deserializes it again.
    Trace().clear();
    // child is not moved itself but sits below the moved root. Its unchanged instance id shows
    // that nothing was registered anew, while the domain of grandComp, two levels down, shows that
    // the new scene reached the whole subtree.
    int64_t instance = child->InstanceId();
    Ref<EntityScene> other = EntitySceneFactory::CreateScene(5, SceneType::Client, "Client", scene);
    other->AddChild(*root);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(child->InstanceId(), instance);
    EXPECT_EQ(grandComp->Domain(), other.get());
    // root was the only saved child of holder, so moving it away leaves that set empty and the
    // field null.
    EXPECT_EQ(holder->childrenDB, nullptr);

    // A loaded entity keeps the saved sets the reader made; disposing empties them.
    EntitySet* kept = root->componentsDB;
    root->Dispose();
    EXPECT_EQ(root->componentsDB, kept);
    EXPECT_EQ(kept->Count(), 0u);
}

TEST_F(EntityTreeTest, PooledEntityComesBackFromNoneWithANewInstanceId) {
    PooledItem* item = scene->AddChild<PooledItem>(FromPool, 7);
    EXPECT_EQ(item->configId, 7);
    // The item is a child here, so IsComponent is missing; it is the one status its second life
    // adds.
    EXPECT_EQ(item->Status(), EntityStatus::IsFromPool | EntityStatus::IsCreated | EntityStatus::IsNew |
                                  EntityStatus::IsRegister);
    // Copied as numbers, because the pool returns the very same object and its fields then
    // describe the new life.
    int64_t oldInstance = item->InstanceId();
    int64_t oldId = item->Id;

    item->Dispose();
    EXPECT_EQ(item->Status(), EntityStatus::None);
    EXPECT_EQ(item->configId, 0); // its destroy system reset it
    EXPECT_EQ(item->Id, oldId);   // the pool keeps the object as it is
    EXPECT_EQ(ObjectPool::Instance()->Count<PooledItem>(), 1);

    TreeNode* owner = Node(*scene, "owner");
    // The object returns in another role: a child with configId 7 before, now a component with
    // configId 9 that takes the Id of its owner. Nothing of the first life may show through.
    PooledItem* again = owner->AddComponent<PooledItem>(FromPool, 9);
    EXPECT_EQ(again, item); // the same object
    EXPECT_EQ(ObjectPool::Instance()->Count<PooledItem>(), 0);
    EXPECT_EQ(again->Status(), EntityStatus::IsFromPool | EntityStatus::IsCreated | EntityStatus::IsNew |
                                   EntityStatus::IsRegister | EntityStatus::IsComponent);
    EXPECT_EQ(again->configId, 9);
    EXPECT_EQ(again->Id, owner->Id);
    // Code that kept the old instance id can tell it is not its entity any more.
    EXPECT_NE(again->InstanceId(), oldInstance);
    EXPECT_EQ(Root::Instance()->Get(oldInstance), nullptr);
    EXPECT_EQ(Root::Instance()->Get(again->InstanceId()), again);
}

TEST_F(EntityTreeTest, DisposedEntitiesAreFreedAtTheEndOfTheFrameWhenNothingHoldsThem) {
    int before = g_alive;
    TreeNode* loose = Node(*scene, "loose");
    // held has a Ref besides the one of its parent, while loose has only its parent's. This
    // decides which of them outlives the frame.
    Ref<TreeNode> held = Node(*scene, "held");
    EXPECT_EQ(g_alive, before + 2);
    loose->Dispose();
    held->Dispose();
    // Still readable for the rest of the frame.
    EXPECT_EQ(loose->label, "loose");
    EXPECT_EQ(g_alive, before + 2);
    // The end of the frame frees what is disposed and without a Ref. That is loose alone, so the
    // count drops by one.
    TestSupport::RunFrame();
    EXPECT_EQ(g_alive, before + 1); // the held one stays
    EXPECT_EQ(held->label, "held");
    // Letting go of the last Ref does not free the entity at once. It waits as pending garbage
    // until the next collection, which the test then runs by hand.
    held = nullptr;
    EXPECT_EQ(Entity::PendingGarbage(), 1u);
    Entity::CollectGarbage();
    EXPECT_EQ(g_alive, before);
}

TEST_F(EntityTreeTest, ARefTakenAgainOrThePoolKeepsADisposedEntity) {
    int before = g_alive;
    TreeNode* node = Node(*scene, "node");
    node->Dispose(); // the scene held the only Ref
    // The bare pointer is still good because no collection has run since Dispose. A Ref taken in
    // this span keeps the entity through the next collection.
    Ref<TreeNode> again(*node);
    Entity::CollectGarbage();
    EXPECT_EQ(g_alive, before + 1);
    again = nullptr;
    Entity::CollectGarbage();
    EXPECT_EQ(g_alive, before);

    TreeNode* pooled = scene->AddChild<TreeNode>(FromPool);
    pooled->Dispose();
    Entity::CollectGarbage();
    EXPECT_EQ(g_alive, before + 1); // idle in the pool, which frees it at quit
    // Quitting lets go of the pool's idle entities. Nothing else refers to this one, so the count
    // returns to its start.
    TestSupport::ShutdownCore();
    EXPECT_EQ(g_alive, before);
    TestSupport::BootCore();
}

TEST_F(EntityTreeTest, QuitDisposesTheWholeTreeAndFreesIt) {
    int before = g_alive;
    TreeNode* a = Node(*scene, "a");
    // b hangs below a and is therefore destroyed first: quitting keeps the members-first order of
    // Dispose.
    Node(*a, "b");
    TestSupport::ShutdownCore();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"destroy b", "destroy a"}));
    // No frame and no collection ran after the shutdown, so the shutdown itself has freed both
    // nodes.
    EXPECT_EQ(g_alive, before);
    TestSupport::BootCore(); // TearDown resets again
}

#ifndef NDEBUG
TEST_F(EntityTreeTest, AComponentAddedToTheWrongOwnerFailsInDebugBuilds) {
    TreeNode* node = Node(*scene, "node");
    EXPECT_NE(node->AddComponent<OwnedPart>(), nullptr);
    // The scene is not a TreeNode, so the owner check throws, and the lookup that follows shows
    // that no component stayed attached.
    EXPECT_THROW(scene->AddComponent<OwnedPart>(), std::logic_error);
    EXPECT_EQ(scene->GetComponent<OwnedPart>(), nullptr);
}
#endif
