/*
 * Keeps the tree of nodes with their transforms and components. A parent owns its children, and
 * parent_ points back without owning. Moves go through Detach and InsertChild, which transfer
 * ownership and mark layout; the public methods then compare whether the node was live and active
 * before and after, and call Lifecycle only on a change. World transforms are computed by walking
 * up the parents on each call, with no cache. Scene membership is stored on the root alone, so it
 * is read through Root().
 */
#include "platform/Node.h"

#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Lifecycle.h"
#include "platform/Log.h"
#include "platform/PhysicsLayers.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Platform {

namespace {
uint64_t slowLookups = 0;
} // namespace

const ComponentType& Component::StaticComponentType() {
    // Built on first use, so it is ready whatever order static initialisers run in.
    static const ComponentType type = ComponentType::Make<Component>(nullptr, true, "Component");
    return type;
}

// Ids are dense from 0 in the order they are first requested, so they must not be saved or
// compared between runs.
uint32_t ComponentType::NextId() {
    static uint32_t next = 0;
    return next++;
}

// Fills chain so that chain[d] is the id of the ancestor at depth d, ending with this type: a
// class two steps below the root has depth 2 and uses entries 0 to 2. The base must be linked
// first, because its entries are copied.
void ComponentType::Link(const ComponentType* base) {
    parent = base;
    depth = base ? base->depth + 1 : 0;
    // Checked before the copies, which would otherwise run past the fixed arrays.
    if (depth >= kMaxDepth) throw std::logic_error("component classes nest deeper than ComponentType::kMaxDepth");
    if (base) {
        std::copy(base->chain, base->chain + base->depth + 1, chain);
        std::copy(base->declaredAt, base->declaredAt + base->depth + 1, declaredAt);
    }
    chain[depth] = id;
    declaredAt[depth] = declared;
}

uint64_t ComponentType::SlowLookups() { return slowLookups; }

void ComponentType::CountSlowLookup() { ++slowLookups; }

std::unique_ptr<Node> Node::CreateDetached(std::string name) { return std::unique_ptr<Node>(new Node(std::move(name))); }

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Components may look at their node while they go; free them before the children.
    components_.clear();
    // These pointed at components that are now gone. Children still hold parent_ while they are
    // destroyed, and a transform query from one of them must not follow a stale pointer.
    rect_ = nullptr;
    canvasDrive_ = nullptr;
    children_.clear();
}

Node* Node::Root() { return const_cast<Node*>(std::as_const(*this).Root()); }

const Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return n;
}

// Returns a snapshot, so a caller can move children while looping over it; the pointers do not own
// the nodes.
std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

Node* Node::AddChild(std::string name) {
    if (IsDestroyed()) throw MissingObjectError();
    auto child = std::unique_ptr<Node>(new Node(std::move(name)));
    Node* raw = child.get();
    // Unlike AdoptChild, no activation follows, because a fresh node has no components or children
    // to wake.
    InsertChild(std::move(child), children_.size());
    return raw;
}

Node* Node::AdoptChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    // A node that has a parent or is a scene root already has an owner elsewhere, so only the root
    // of a detached tree is accepted.
    if (child->parent_ != nullptr || child->inScene_) throw std::invalid_argument("AdoptChild: the node is not detached");
    if (IsDestroyed()) throw MissingObjectError();
    Node* raw = child.get();
    InsertChild(std::move(child), children_.size());
    // Runs after insertion, since both tests depend on the new ancestors.
    if (raw->Live() && raw->ActiveInHierarchy()) detail::Lifecycle::Activate(*raw);
    return raw;
}

// Places the child without any lifecycle call; callers handle that. The scene fields are cleared
// because they count only on a root, and an index past the end appends.
void Node::InsertChild(std::unique_ptr<Node> child, size_t index) {
    child->parent_ = this;
    child->inScene_ = false;
    child->dontDestroyOnLoad_ = false;
    child->sceneName_.clear();
    index = std::min(index, children_.size());
    Node* raw = child.get();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    LayoutRebuilder::MarkLayoutForRebuild(*raw);
}

// Hands the node's ownership to the caller; dropping the result destroys the node. The root of a
// detached tree yields null, because its owner is not known here.
std::unique_ptr<Node> Node::Detach() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase, which would otherwise delete this node while
        // its own method is running.
        std::unique_ptr<Node> self = std::move(*it);
        siblings.erase(it);
        LayoutRebuilder::MarkLayoutForRebuild(*parent_);
        parent_ = nullptr;
        return self;
    }
    if (inScene_ && Host::Instance() != nullptr) return Host::Instance()->TakeRoot(this);
    return nullptr;
}

int Node::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& siblings = parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    if (inScene_ && Host::Instance() != nullptr) return static_cast<int>(Host::Instance()->RootIndex(this));
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (index < 0) index = 0;
    if (parent_ == nullptr) {
        if (inScene_ && Host::Instance() != nullptr) Host::Instance()->MoveRoot(this, static_cast<size_t>(index));
        return;
    }
    auto& siblings = parent_->children_;
    size_t from = static_cast<size_t>(GetSiblingIndex());
    // The index is the final position, so the last valid one is size - 1. Moving A to 2 in A, B,
    // C, D first leaves B, C, D and then gives B, C, A, D.
    size_t to = std::min(static_cast<size_t>(index), siblings.size() - 1);
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    LayoutRebuilder::MarkLayoutForRebuild(*parent_);
}

// The child count is one past the last position and relies on the clamp in SetSiblingIndex.
void Node::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : INT32_MAX); }

// All checks come before Detach, so a refused move throws with the tree unchanged. With
// worldPositionStays false, the stored local values are kept and the node may shift in the world.
void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (IsDestroyed()) throw MissingObjectError();
    if (parent == parent_ && parent != nullptr) return;
    if (parent == nullptr && parent_ == nullptr) return;
    if (parent != nullptr && parent->IsDestroyed()) throw MissingObjectError();
    // IsChildOf counts the node itself, so this also refuses making a node its own parent.
    if (parent != nullptr && parent->IsChildOf(this)) throw std::invalid_argument("SetParent: a node cannot go under its own subtree");
    bool wasLive = Live();
    // A detached node may enter the scene by this method, but a live one cannot leave it.
    if (parent == nullptr && !wasLive) throw std::invalid_argument("SetParent: a detached node needs a parent");
    if (parent != nullptr && wasLive && !parent->Live())
        throw std::invalid_argument("SetParent: a scene node cannot move into a detached tree");
    if (parent == nullptr && Host::Instance() == nullptr) throw std::logic_error("SetParent: no host");

    bool wasActive = wasLive && ActiveInHierarchy();
    // Read before Detach, because world values depend on the old parents.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    std::unique_ptr<Node> self = Detach();
    if (parent != nullptr)
        parent->InsertChild(std::move(self), parent->children_.size());
    else
        Host::Instance()->AddRoot(std::move(self));

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // Scale is divided per axis: world scale 2 under a parent of 4 gives 0.5 locally. A zero
        // parent scale gives 0 instead of infinity, so the world scale cannot be kept there.
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }

    // Tested after the pose is final, so lifecycle callbacks see the node in its new place. Moving
    // between two active parents triggers neither call.
    bool nowActive = Live() && ActiveInHierarchy();
    if (!wasActive && nowActive) detail::Lifecycle::Activate(*this);
    if (wasActive && !nowActive) detail::Lifecycle::Deactivate(*this);
}

// Follows child names from this node; an empty path is the node itself. Among siblings with the
// same name the first is taken with no backtracking: if the first "a" has no "b", "a/b" fails even
// when a second "a" has one.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    size_t start = 0;
    if (path.empty()) return const_cast<Node*>(this);
    // The test includes path.size() so that a trailing slash yields one last empty part, which is
    // refused like a leading or doubled slash.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return nullptr;
        const Node* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(current);
}

// Gives a form such as "/Root/Panel/Button". The leading slash means Find does not accept the
// result as it stands.
std::string Node::Path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n != nullptr; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        out += (*it)->name_;
    }
    return out;
}

// True for the node itself, and false for a null ancestor.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

bool Node::InScene() const { return Root()->inScene_; }

const std::string& Node::SceneName() const { return Root()->sceneName_; }

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

// Checks the active flags and the root's scene flag in a single walk.
bool Node::ActiveInScene() const {
    for (const Node* n = this;; n = n->parent_) {
        if (!n->activeSelf_) return false;
        if (n->parent_ == nullptr) return n->inScene_;
    }
}

void Node::SetActive(bool active) {
    if (active == activeSelf_) return;
    if (IsDestroyed()) return;
    bool before = Live() && ActiveInHierarchy();
    // The flag changes even under an inactive parent; before and after are then both false and no
    // lifecycle call is made until the parent becomes active.
    activeSelf_ = active;
    bool after = Live() && ActiveInHierarchy();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
    if (!before && after) detail::Lifecycle::Activate(*this);
    if (before && !after) detail::Lifecycle::Deactivate(*this);
}

// ---- transform

bool Node::SetTag(std::string tag) {
    // An undefined tag is logged and the old one kept, so the return value is the only sign to the
    // caller.
    if (!PhysicsLayers::Get().HasTag(tag)) {
        Log(LogLevel::Error, "Tag '" + tag + "' is not defined (node " + Path() + ")");
        return false;
    }
    tag_ = std::move(tag);
    return true;
}

// Affects this node alone; children keep their layers.
bool Node::SetLayer(int layer) {
    if (layer < 0 || layer >= PhysicsLayers::kLayerCount) {
        Log(LogLevel::Error, "A layer must be 0 to 31, not " + std::to_string(layer) + " (node " + Path() + ")");
        return false;
    }
    layer_ = layer;
    return true;
}

// A driving canvas comes first, then the RectTransform for x and y, then the stored value. With a
// RectTransform, only z of localPosition_ is current, so read positions through this method and
// not the field.
Vec3 Node::LocalPosition() const {
    if (canvasDrive_ != nullptr && canvasDrive_->DrivesTransform()) return canvasDrive_->DrivenLocalPosition();
    if (rect_ != nullptr) {
        Vec2 xy = rect_->LocalPositionXY();
        return {xy.x, xy.y, localPosition_.z};
    }
    return localPosition_;
}

void Node::SetLocalPosition(Vec3 p) {
    // Writes are dropped silently while a canvas drives the node.
    if (canvasDrive_ != nullptr && canvasDrive_->DrivesTransform()) return;
    localPosition_.z = p.z;
    if (rect_ != nullptr)
        rect_->SetLocalPositionXY(p.xy());
    else
        localPosition_ = p;
}

Quat Node::LocalRotation() const {
    if (canvasDrive_ != nullptr && canvasDrive_->DrivesTransform()) return canvasDrive_->DrivenLocalRotation();
    return localRotation_;
}

// Normalising on each write stops rounding from building up over repeated turns. The value is
// stored even while a canvas drives the node, but LocalRotation does not return it until driving
// ends.
void Node::SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }

Vec3 Node::LocalScale() const {
    if (canvasDrive_ != nullptr && canvasDrive_->DrivesTransform()) return canvasDrive_->DrivenLocalScale();
    return localScale_;
}

Vec3 Node::Position() const { return parent_ ? parent_->TransformPoint(LocalPosition()) : LocalPosition(); }

void Node::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

Quat Node::Rotation() const { return parent_ ? parent_->Rotation() * LocalRotation() : LocalRotation(); }

// Solves parent * local = world for local, hence the parent's inverse on the left.
void Node::SetRotation(Quat world) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world); }

// Multiplies scales axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child
// turned 90 degrees about Z still reports 2 on x, though its own x runs along the parent's y.
Vec3 Node::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), LocalScale()) : LocalScale();
}

// Scales, turns, then moves, and repeats in each parent. With scale 2, a 90 degree turn about Z
// and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and (5, 2, 0).
Vec3 Node::TransformPoint(Vec3 local) const {
    Vec3 inParent = LocalPosition() + LocalRotation() * Vec3::Scale(LocalScale(), local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

namespace {
Vec3 InverseScale(Vec3 v, Vec3 s) {
    // A zero scale has flattened the axis and its coordinate cannot be recovered, so 0 is returned
    // instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
} // namespace

// Undoes TransformPoint in reverse: outermost parent first, then move, turn and scale at this
// node.
Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return InverseScale(LocalRotation().Inverse() * (inParent - LocalPosition()), LocalScale());
}

// Leaves out positions, so it suits offsets and directions with length; scale still applies.
Vec3 Node::TransformVector(Vec3 local) const {
    Vec3 inParent = LocalRotation() * Vec3::Scale(LocalScale(), local);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vec3 Node::InverseTransformVector(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
    return InverseScale(LocalRotation().Inverse() * inParent, LocalScale());
}

// ---- components

Component* Node::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (IsDestroyed()) throw MissingObjectError();
    if (component->node_ != nullptr) throw std::invalid_argument("AddComponent: the component already has a node");
    Component* raw = component.get();
    if (auto* rect = ComponentCast<RectTransform>(raw)) {
        if (rect_ != nullptr) throw std::invalid_argument("AddComponent: the node already has a RectTransform");
        // From here LocalPosition takes x and y from the rect, so the current ones are handed over
        // or the node would jump.
        Vec3 before = localPosition_;
        raw->node_ = this;
        rect_ = rect;
        rect_->SetLocalPositionXY(before.xy());
    }
    raw->node_ = this;
    components_.push_back(std::move(component));
    // Called once the component is in the list, because OnAttached may add others, as MaskHole
    // does. raw stays valid if the vector grows, since only the owning pointers move.
    // ComponentAdded comes last, when the setup is complete.
    raw->OnAttached();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
    detail::Lifecycle::ComponentAdded(*raw);
    return raw;
}

std::unique_ptr<Component> Node::DetachComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return nullptr;
    if (component == rect_) {
        // Read while the rect still supplies x and y, then stored on the node, so removing the
        // RectTransform leaves the node in place.
        Vec3 p = LocalPosition();
        rect_ = nullptr;
        localPosition_ = p;
    }
    // canvasDrive_ does not own its component and must not outlast its stay on this node.
    if (canvasDrive_ == component) canvasDrive_ = nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    LayoutRebuilder::MarkLayoutForRebuild(*this);
    return owned;
}

void Node::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    // A turn multiplied on the right acts about the node's own axes; on the left it acts about the
    // world's.
    const Quat turn = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(LocalRotation() * turn);
    else
        SetRotation(turn * Rotation());
}

void Node::Rotate(Vec3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(LocalRotation() * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

} // namespace Platform
