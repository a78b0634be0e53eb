/*
 * Checks the engine helper functions against a small host world: switching activity, finding by
 * name, reusing components, stretching rectangles, resetting and following, clearing children and
 * sorting siblings. The fixture owns the host, so a test builds its nodes in a world of its own
 * and works on raw pointers into it. Several tests destroy a node or component and pass the
 * pointer in again, to see it treated like null. The dictionary tests move data between the live
 * map and two parallel lists, keyData and valueData, which OnBeforeSerialize fills and
 * OnAfterDeserialize reads.
 */
#include "core/EngineExtensions.h"
#include "core/EngineSerializedDictionary.h"
#include "platform/Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Quarvel;
using Platform::Node;
using Platform::Vec3;

namespace {

// Counts the enable notices its node's activity sends.
class Probe final : public Platform::Behaviour {
public:
    int enabled = 0;
    int disabled = 0;
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
};
class Other final : public Platform::Behaviour {};

class EngineHelperTest : public ::testing::Test {
protected:
    Platform::Host host;
};

TEST_F(EngineHelperTest, SetActiveChangesOnlyWhatDiffers) {
    Node* node = host.CreateNode("Panel");
    Probe* probe = node->AddComponent<Probe>();
    // Adding the component to an active node has already sent OnEnable once, so the counts below
    // start from 1.
    ASSERT_EQ(probe->enabled, 1);

    BehaviourExtension::SetActive(probe, true);
    EXPECT_EQ(probe->enabled, 1);
    // The call takes a component, but the switch is on its node: ActiveSelf turns false and
    // OnDisable runs once.
    BehaviourExtension::SetActive(probe, false);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(probe->disabled, 1);
    // A repeated false is no change, so the disable count stays at 1.
    BehaviourExtension::SetActiveEx(node, false);
    EXPECT_EQ(probe->disabled, 1);
    BehaviourExtension::SetActiveEx(node, true);
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(probe->enabled, 2);

    // Missing objects are left alone.
    BehaviourExtension::SetActive(nullptr, false);
    BehaviourExtension::SetActiveEx(nullptr, false);
    // Only the component is destroyed and its node lives on. A call through the dead component
    // must not reach that node, so it stays active.
    host.Destroy(probe);
    BehaviourExtension::SetActive(probe, false);
    EXPECT_TRUE(node->ActiveSelf());
}

TEST_F(EngineHelperTest, FindWithNameAndAddOrGetComponent) {
    Node* a = host.CreateNode("A");
    Node* b1 = host.CreateNode("B");
    Node* b2 = host.CreateNode("B");
    Node* gone = host.CreateNode("B");
    host.Destroy(gone);
    // Null and the destroyed node come ahead of the match, so the search has to step over both;
    // gone also carries the wanted name. Of the two live nodes named B the earlier in the list is
    // returned.
    std::vector<Node*> nodes{nullptr, gone, a, b1, b2};
    EXPECT_EQ(SceneObjectExtension::FindWithName(nodes, "B"), b1);
    EXPECT_EQ(SceneObjectExtension::FindWithName(nodes, "C"), nullptr);

    Probe* probe = SceneObjectExtension::AddOrGetComponent<Probe>(a);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(SceneObjectExtension::AddOrGetComponent<Probe>(a), probe);
    EXPECT_EQ(a->ComponentCount(), 1u);
    // Given a component, the helper works on the node that component sits on: other lands on a,
    // and asking through other finds a's probe.
    Other* other = SceneObjectExtension::AddOrGetComponent<Other>(probe);
    EXPECT_EQ(other->NodePtr(), a);
    EXPECT_EQ(SceneObjectExtension::AddOrGetComponent<Probe>(other), probe);
    // A missing node leaves nothing to return a component from, so null and destroyed nodes throw
    // here instead of being ignored.
    EXPECT_THROW(SceneObjectExtension::AddOrGetComponent<Probe>(static_cast<Node*>(nullptr)),
                 Platform::MissingObjectError);
    EXPECT_THROW(SceneObjectExtension::AddOrGetComponent<Probe>(gone), Platform::MissingObjectError);
}

TEST_F(EngineHelperTest, StretchFillsTheParent) {
    Node* parent = host.CreateNode("Parent");
    Platform::RectTransform* parentRect = parent->AddComponent<Platform::RectTransform>();
    parentRect->sizeDelta = {300, 200};
    Node* child = parent->AddChild("Child");
    Platform::RectTransform* rect = child->AddComponent<Platform::RectTransform>();
    // Start from an offset and a size unlike the stretched result, so that a value left over would
    // show.
    rect->anchoredPosition = {12, 34};
    rect->sizeDelta = {5, 5};

    RectTransformExtension::Stretch(rect);
    EXPECT_EQ(rect->anchorMin, (Platform::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (Platform::Vec2{1, 1}));
    EXPECT_EQ(rect->OffsetMin(), (Platform::Vec2{0, 0}));
    EXPECT_EQ(rect->OffsetMax(), (Platform::Vec2{0, 0}));
    // With the anchors on the parent's corners and both offsets zero, the size follows the
    // parent's 300 by 200 and the old 5 by 5 is gone.
    EXPECT_EQ(rect->Size(), (Platform::Vec2{300, 200}));
    RectTransformExtension::Stretch(nullptr);
}

TEST_F(EngineHelperTest, ResetLocalAndFollow) {
    Node* node = host.CreateNode("Mover");
    node->SetLocalPosition({1, 2, 3});
    node->SetLocalEulerAngles({0, 0, 45});
    TransformExtension::ResetLocal(node);
    EXPECT_EQ(node->LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(node->LocalRotation(), Platform::Quat::Identity());

    Node* target = host.CreateNode("Target");
    target->SetPosition({10, 0, -4});
    // The two numbers multiply to the factor: 2 * 0.25 = 0.5, so on the way from (0, 0, 0) to (10,
    // 0, -4) the node reaches (5, 0, -2).
    TransformExtension::Follow(node, target, 2, 0.25f); // half way
    EXPECT_EQ(node->Position(), (Vec3{5, 0, -2}));
    TransformExtension::Follow(node, target, 30, 1); // clamped to the whole way
    EXPECT_EQ(node->Position(), (Vec3{10, 0, -4}));
    TransformExtension::Follow(node, target, -5, 1); // a negative factor is clamped to none
    EXPECT_EQ(node->Position(), (Vec3{10, 0, -4}));

    // Back to the origin, so a step toward the destroyed target's old place at (10, 0, -4) would
    // show in the position.
    node->SetPosition({0, 0, 0});
    host.Destroy(target);
    TransformExtension::Follow(node, target, 2, 0.25f);
    TransformExtension::Follow(node, nullptr, 2, 0.25f);
    EXPECT_EQ(node->Position(), (Vec3{0, 0, 0}));
}

TEST_F(EngineHelperTest, ClearDestroysEveryChild) {
    Node* list = host.CreateNode("List");
    Probe* kept = list->AddComponent<Probe>();
    Node* first = list->AddChild("Item");
    first->AddChild("Nested");
    list->AddChild("Item");
    // Clear hands back its argument, null included. It takes away the children only; a component
    // on the list itself survives.
    EXPECT_EQ(TransformExtension::Clear(list), list);
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_EQ(TransformExtension::Clear(nullptr), nullptr);
}

TEST_F(EngineHelperTest, SiblingOrderIsAStrictWeakOrdering) {
    Node* left = host.CreateNode("Left");
    Node* right = host.CreateNode("Right");
    Node* l0 = left->AddChild("l0");
    Node* l1 = left->AddChild("l1");
    Node* l2 = left->AddChild("l2");
    Node* r0 = right->AddChild("r0");
    Node* r1 = right->AddChild("r1");
    Node* gone = right->AddChild("gone");
    host.Destroy(gone);

    // Compare looks at sibling indices and not at parents, so l1 and r1, both at index 1, are
    // equal in either direction. Missing nodes, null or destroyed, rank below live ones and equal
    // to each other.
    EXPECT_EQ(TransformSort::Compare(l1, l1), 0);
    EXPECT_EQ(TransformSort::Compare(l1, r1), 0); // equal indices of different nodes
    EXPECT_EQ(TransformSort::Compare(r1, l1), 0);
    EXPECT_EQ(TransformSort::Compare(l0, l2), -1);
    EXPECT_EQ(TransformSort::Compare(l2, r0), 1);
    EXPECT_EQ(TransformSort::Compare(nullptr, l0), -1);
    EXPECT_EQ(TransformSort::Compare(l0, gone), 1);
    EXPECT_EQ(TransformSort::Compare(nullptr, gone), 0);

    // The indices are 0 for l0 and r0, 1 for r1 and l1, and 2 for l2. As r1 stands before l1 here,
    // it has to stay before it.
    std::vector<Node*> nodes{l2, r1, l0, gone, l1, r0, nullptr};
    TransformExtension::SortBySiblingIndex(nodes);
    // Missing first in their order, then by index; equal indices keep their order.
    EXPECT_EQ(nodes, (std::vector<Node*>{gone, nullptr, l0, r0, r1, l1, l2}));

    // This shifts l0 and l1 to indices 1 and 2. The sort works from the indices at the time of the
    // call.
    l2->SetAsFirstSibling();
    std::vector<Node*> again{l0, l1, l2};
    TransformExtension::SortBySiblingIndex(again);
    EXPECT_EQ(again, (std::vector<Node*>{l2, l0, l1}));
}

TEST(Vector3Extension, IsNanOfAnyComponent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Vector3Extension::IsNan({1, 2, 3}));
    EXPECT_FALSE(Vector3Extension::IsNan({std::numeric_limits<float>::infinity(), 0, 0}));
    EXPECT_TRUE(Vector3Extension::IsNan({nan, 0, 0}));
    EXPECT_TRUE(Vector3Extension::IsNan({0, nan, 0}));
    EXPECT_TRUE(Vector3Extension::IsNan({0, 0, nan}));
}

TEST(EngineSerializedDictionary, StoresEntriesInIterationOrder) {
    StringEngineDict dict;
    EXPECT_TRUE(dict.keyData.empty());
    EXPECT_TRUE(dict.valueData.empty());
    dict.Set("b", "2");
    dict.Set("a", "1");
    dict.Set("c", "3");
    dict.Set("b", "two"); // replacing keeps the place
    // Saving replaces what stands in the lists; the stale key must not survive in front of the
    // real ones.
    dict.keyData = {"stale"};
    dict.OnBeforeSerialize();
    EXPECT_EQ(dict.keyData, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(dict.valueData, (std::vector<std::string>{"two", "1", "3"}));

    EXPECT_TRUE(dict.Remove("a"));
    EXPECT_FALSE(dict.Remove("a"));
    dict.OnBeforeSerialize();
    EXPECT_EQ(dict.keyData, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(dict["c"], "3");
    // Reading an absent key throws instead of inserting a default, and Add refuses a present key
    // where Set would overwrite it.
    EXPECT_THROW(dict["a"], std::out_of_range);
    EXPECT_THROW(dict.Add("b", "again"), std::invalid_argument);
}

TEST(EngineSerializedDictionary, LoadingTakesPairsUpToTheShorterList) {
    StringEngineDict dict;
    dict.Set("old", "gone");
    // Three keys against two values make two pairs, so k3 is dropped. Loading replaces the
    // contents, which is why the old entry goes too.
    dict.keyData = {"k1", "k2", "k3"};
    dict.valueData = {"v1", "v2"};
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_FALSE(dict.ContainsKey("old"));
    EXPECT_FALSE(dict.ContainsKey("k3"));
    std::string value;
    EXPECT_TRUE(dict.TryGetValue("k2", value));
    EXPECT_EQ(value, "v2");

    // For a repeated key the later value wins, so three pairs leave two entries.
    dict.keyData = {"k", "x", "k"};
    dict.valueData = {"first", "x", "later"};
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_EQ(dict["k"], "later");
}

TEST_F(EngineHelperTest, SceneObjectDictionaryHandlesSeeDestruction) {
    Node* icon = host.CreateNode("Icon");
    SpriteEngineDict dict;
    dict.keyData = {"icon"};
    // The value is a handle and not a raw pointer. Once the host destroys the node the handle
    // tests false, while the entry itself stays under its key.
    dict.valueData = {Platform::Handle<Node>(icon)};
    dict.OnAfterDeserialize();
    ASSERT_NE(dict.Find("icon"), nullptr);
    EXPECT_EQ(dict["icon"].Get(), icon);
    host.Destroy(icon);
    EXPECT_FALSE(dict["icon"]);
}

} // namespace
