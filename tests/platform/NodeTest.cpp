/*
 * Checks the node tree that a host owns: lookup by path, sibling order, transforms through
 * parents, reparenting, component search, ids and waking. The tests build small trees with
 * CreateNode and AddChild, change them, and read the result back through the same nodes. Vectors
 * are compared with a tolerance, child order by name. Expected transforms are worked out by hand,
 * so they also pin down the order of scale, rotation and translation and the sign of the angles.
 */
#include "platform/Host.h"
#include "platform/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// Compares the raw numbers axis by axis, so angles that mean the same turn, such as 0 and 360, do
// not match.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

std::vector<std::string> Names(const Node& n) {
    std::vector<std::string> out;
    for (Node* c : n.Children()) out.push_back(c->Name());
    return out;
}

// The host is new for each test, so counts and indexes of roots start from nothing.
class NodeTest : public ::testing::Test {
protected:
    Host host;
};

TEST_F(NodeTest, ChildPathsAndUtf8Names) {
    Node* ui = host.CreateNode("UI_Merge");
    Node* panel = ui->AddChild("Panel");
    Node* down = panel->AddChild("EG_Down");
    Node* btn = down->AddChild("ES_ForgingBtn");
    Node* cn = down->AddChild("合成按钮");
    btn->SetActive(false);
    EXPECT_EQ(ui->Find("Panel/EG_Down/ES_ForgingBtn"), btn); // inactive nodes are found too
    EXPECT_EQ(ui->Find("Panel/EG_Down/合成按钮"), cn);
    EXPECT_EQ(host.Find("/UI_Merge/Panel/EG_Down/合成按钮"), cn);
    EXPECT_EQ(host.Find("UI_Merge/Panel"), panel);
    EXPECT_EQ(cn->Path(), "/UI_Merge/Panel/EG_Down/合成按钮");
    EXPECT_EQ(ui->Find(""), ui);
    // In turn: a wrong name, an empty segment, a grandchild named without its parent, and a step
    // below a leaf. Find matches one level per segment and does not search deeper.
    for (const char* miss : {"Panel/EG_Up", "Panel//EG_Down", "EG_Down", "Panel/EG_Down/ES_ForgingBtn/X"})
        EXPECT_EQ(ui->Find(miss), nullptr) << miss;
    EXPECT_EQ(host.Find("/Nope"), nullptr);
}

TEST_F(NodeTest, SiblingOperations) {
    Node* root = host.CreateNode("R");
    for (const char* n : {"a", "b", "c", "d"}) root->AddChild(n);
    Node* c = root->Find("c");
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"c", "a", "b", "d"}));
    c->SetAsLastSibling();
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"a", "b", "d", "c"}));
    // The index is the node's place after the move: c leaves the end and lands at 1, which pushes
    // b and d back.
    c->SetSiblingIndex(1);
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"a", "c", "b", "d"}));
    c->SetSiblingIndex(99); // clamped
    EXPECT_EQ(c->GetSiblingIndex(), 3);
    // Roots order too.
    Node* r2 = host.CreateNode("R2");
    EXPECT_EQ(r2->GetSiblingIndex(), 1);
    r2->SetAsFirstSibling();
    EXPECT_EQ(host.Roots().front(), r2);
}

TEST_F(NodeTest, WorldTransformThroughRotatedScaledParents) {
    Node* parent = host.CreateNode("P");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Node* child = parent->AddChild("C");
    child->SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then translate: (1,0,0) doubles to (2,0,0), turns 90 degrees about z to
    // (0,2,0), and moves by the parent's position to (10,2,0).
    ExpectNear(child->Position(), {10, 2, 0});
    ExpectNear(child->EulerAngles(), {0, 0, 90});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(parent->TransformPoint({0, 1, 0}), {8, 0, 0});
    ExpectNear(parent->InverseTransformPoint({8, 0, 0}), {0, 1, 0});
    child->SetPosition({10, 0, 0});
    ExpectNear(child->LocalPosition(), {0, 0, 0});
    child->SetRotation(Quat::Identity());
    // To face the world's axes under a parent turned by 90, the child needs a local turn of -90,
    // which is reported as 270.
    ExpectNear(child->LocalEulerAngles(), {0, 0, 270});
    ExpectNear(child->Right(), {1, 0, 0});
}

TEST_F(NodeTest, EulerRoundTrips) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 300}, {10, 20, 30}, {350, 100, 5}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.EulerAngles());
        // Compares the rotations and not the angles, since different Euler triples can stand for
        // the same rotation.
        EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quat::Euler(10, 20, 30).EulerAngles(), {10, 20, 30});
}

TEST_F(NodeTest, SetParentKeepsWorldOrLocalValues) {
    Node* a = host.CreateNode("A");
    a->SetLocalPosition({100, 0, 0});
    a->SetLocalScale({2, 2, 1});
    Node* b = host.CreateNode("B");
    b->SetLocalPosition({5, 5, 0});
    b->SetLocalEulerAngles({0, 0, 45});

    b->SetParent(a, true);
    ExpectNear(b->Position(), {5, 5, 0});
    ExpectNear(b->EulerAngles(), {0, 0, 45});
    ExpectNear(b->LossyScale(), {1, 1, 1});
    // The world place is kept by undoing A's transform: (5 - 100) / 2 = -47.5 and 5 / 2 = 2.5.
    ExpectNear(b->LocalPosition(), {-47.5f, 2.5f, 0});
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(host.Roots().size(), 1u);

    b->SetParent(nullptr, false);
    EXPECT_EQ(b->Parent(), nullptr);
    ExpectNear(b->Position(), {-47.5f, 2.5f, 0}); // local values kept, now world
    EXPECT_EQ(host.Roots().size(), 2u);

    EXPECT_THROW(a->SetParent(a), std::invalid_argument);
    b->SetParent(a);
    Node* bc = b->AddChild("BC");
    // A node may not go under itself or a descendant, as that would close the tree into a loop.
    EXPECT_THROW(a->SetParent(bc), std::invalid_argument);
}

TEST_F(NodeTest, ComponentAccessInHierarchyOrder) {
    struct Tag : Component {
        explicit Tag(int v = -1) : value(v) {}
        int value;
    };
    struct SubTag : Tag {
        using Tag::Tag;
    };
    Node* root = host.CreateNode("R");
    Node* a = root->AddChild("A");
    Node* a1 = a->AddChild("A1");
    Node* b = root->AddChild("B");
    a1->AddComponent<Tag>(2);
    a->AddComponent<Tag>(1);
    b->AddComponent<SubTag>(3);
    root->AddComponent<Tag>(0);
    root->AddComponent<Tag>(9);
    std::vector<int> values;
    for (Tag* t : root->GetComponentsInChildren<Tag>()) values.push_back(t->value);
    // A parent comes before its children and siblings go in order, whatever the order of
    // attaching. Components of one node keep the order they were added in.
    EXPECT_EQ(values, (std::vector<int>{0, 9, 1, 2, 3}));
    EXPECT_EQ(root->GetComponents<Tag>().size(), 2u);
    EXPECT_EQ(b->GetComponent<Tag>()->value, 3); // derived classes match
    EXPECT_EQ(a->GetComponent<SubTag>(), nullptr);
    EXPECT_EQ(a1->GetComponentInParent<SubTag>(), nullptr);
    // The search upwards starts at the node itself, so A1's own 2 is found before A's 1.
    EXPECT_EQ(a1->GetComponentInParent<Tag>()->value, 2);

    a->SetActive(false);
    // Switching A off hides its own component and that of A1 below it, which leaves 3 of 5.
    EXPECT_EQ(root->GetComponentsInChildren<Tag>().size(), 3u);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 5u);
    EXPECT_EQ(a->GetComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Tag>(true)->value, 1);

    // The SubTag already on B counts as a Tag, so nothing is added; a new Tag would carry -1.
    Tag* made = b->GetOrAddComponent<Tag>();
    EXPECT_EQ(made->value, 3);
    EXPECT_EQ(a1->GetOrAddComponent<RectTransform>(), a1->GetOrAddComponent<RectTransform>());
}

TEST_F(NodeTest, InstanceIdsAreStableAndUnique) {
    Node* a = host.CreateNode("A");
    Node* b = host.CreateNode("B");
    int64_t id = a->GetInstanceID();
    EXPECT_NE(id, b->GetInstanceID());
    b->SetParent(a);
    a->SetName("Renamed");
    EXPECT_EQ(a->GetInstanceID(), id);
    host.Destroy(a);
    host.FlushDestroyed();
    // The id of a destroyed node is not handed out again: later ids keep rising.
    EXPECT_GT(host.CreateNode("C")->GetInstanceID(), id);
}

TEST_F(NodeTest, DetachedTreesDoNotWake) {
    struct Probe : Behaviour {
        int awakes = 0;
        void Awake() override { ++awakes; }
    };
    auto tree = Node::CreateDetached("T");
    auto* probe = tree->AddChild("X")->AddComponent<Probe>();
    EXPECT_FALSE(tree->InScene());
    EXPECT_EQ(probe->awakes, 0);
    Node* root = host.CreateNode("R");
    Node* adopted = root->AdoptChild(std::move(tree));
    // Adopting moves the tree itself and does not copy it, so the probe pointer stays good and
    // sees its single Awake.
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_TRUE(adopted->InScene());
    EXPECT_EQ(root->Find("T/X"), &probe->GetNode());
}

} // namespace
