/*
 * Sizes and places UI nodes from what their children need, and limits the work to subtrees where
 * something changed. A change climbs to the top of its chain of layout groups and queues that
 * node; LayoutRebuilder::RebuildAll later drains the queue. A rebuilt subtree is walked twice,
 * fitters from the leaves up and then groups from the top down, so sizes are settled before
 * positions depend on them. Nested groups are measured by recursion through
 * LayoutRebuilder::PreferredSize. The queues, counters and last screen size are file-wide state
 * without locks, so calls belong on one thread.
 */
#include "platform/Layout.h"

#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Platform {

namespace {
// Runs for every node every frame: no allocation.
template <class T>
T* EnabledComponent(const Node& node) {
    // A disabled component is passed over rather than ending the search, so a later enabled one of
    // the same type still counts.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* c = ComponentCast<T>(node.ComponentAt(i)); c != nullptr && c->Enabled()) return c;
    return nullptr;
}

Vec2 CurrentSize(const Node& node) { return node.Rect() ? node.Rect()->Size() : Vec2{}; }

// The anchor's value is read as a cell of a 3 by 3 grid, row by row: 5 is column 2, row 1, so
// AlignX gives 1 and AlignYFromTop gives 0.5.
float AlignX(TextAnchor a) {
    int column = static_cast<int>(a) % 3;
    return static_cast<float>(column) * 0.5f;
}

float AlignYFromTop(TextAnchor a) {
    int row = static_cast<int>(a) / 3;
    return static_cast<float>(row) * 0.5f;
}

// Places a child by its top-left corner, measured from the parent's top-left, downwards.
void Place(Node& child, float x, float yFromTop, float w, float h) {
    // With both anchors on the parent's top-left corner, sizeDelta is the child's whole size. The
    // position refers to the pivot and y grows upwards, hence the minus: x 10, yFromTop 20, size
    // 100 by 40 and a centred pivot give (60, -40).
    RectTransform* rect = child.Rect();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->sizeDelta = {w, h};
    Vec2 pivot = rect->pivot;
    rect->anchoredPosition = {x + pivot.x * w, -(yFromTop + (1 - pivot.y) * h)};
}
} // namespace

void LayoutGroup::OnAttached() { GetNode().GetOrAddComponent<RectTransform>(); }

// Refills and returns one buffer per group, so the reference holds only until the next call on the
// same group. Measuring a nested group in between is fine, as it fills its own buffer. Children
// without a RectTransform are left out, which lets Place use Rect() unchecked.
const std::vector<Node*>& LayoutGroup::LayoutChildren() const {
    std::vector<Node*>& out = layoutChildren_;
    out.clear();
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!child->ActiveSelf() || child->Rect() == nullptr) continue;
        LayoutElement* le = EnabledComponent<LayoutElement>(*child);
        if (le != nullptr && le->ignoreLayout) continue;
        out.push_back(child);
    }
    return out;
}

// Goes negative when the padding is larger than the node.
Vec2 LayoutGroup::InnerSize() const {
    Vec2 size = CurrentSize(GetNode());
    return {size.x - static_cast<float>(padding.Get().left + padding.Get().right), size.y - static_cast<float>(padding.Get().top + padding.Get().bottom)};
}

// ---- horizontal and vertical

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Adds up the children along the main axis and takes the largest across it. Three children 100
    // wide with spacing 10 and padding 5 on both sides ask for 300 + 20 + 10 = 330. An axis the
    // group does not control counts the child's current size, which the child's own fitter has
    // already set in the same fit pass.
    const std::vector<Node*>& children = LayoutChildren();
    float along = 0, cross = 0;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    for (Node* child : children) {
        Vec2 pref = LayoutRebuilder::PreferredSize(*child);
        Vec2 cur = CurrentSize(*child);
        float a = vertical_ ? (controlAlong ? pref.y : cur.y) : (controlAlong ? pref.x : cur.x);
        float c = vertical_ ? (controlCross ? pref.x : cur.x) : (controlCross ? pref.y : cur.y);
        along += a;
        cross = std::max(cross, c);
    }
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    float padH = static_cast<float>(padding.Get().left + padding.Get().right), padV = static_cast<float>(padding.Get().top + padding.Get().bottom);
    return vertical_ ? Vec2{cross + padH, along + padV} : Vec2{along + padH, cross + padV};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    const std::vector<Node*>& children = LayoutChildren();
    if (children.empty()) return;
    Vec2 inner = InnerSize();
    float innerAlong = vertical_ ? inner.y : inner.x, innerCross = vertical_ ? inner.x : inner.y;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    // Member buffers, reused so that a repeated Arrange does not allocate.
    std::vector<float>& along = along_;
    std::vector<float>& cross = cross_;
    along.assign(children.size(), 0.0f);
    cross.assign(children.size(), 0.0f);
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 pref = LayoutRebuilder::PreferredSize(*children[i]);
        Vec2 cur = CurrentSize(*children[i]);
        float prefAlong = vertical_ ? pref.y : pref.x, prefCross = vertical_ ? pref.x : pref.y;
        float curAlong = vertical_ ? cur.y : cur.x, curCross = vertical_ ? cur.x : cur.y;
        along[i] = controlAlong ? prefAlong : curAlong;
        // Across the main axis a controlled child fills the group when expanding; otherwise it
        // gets its preferred size, cut to the inner size. An uncontrolled child keeps its size
        // even if it sticks out.
        cross[i] = controlCross ? (expandCross ? innerCross : std::min(prefCross, innerCross)) : curCross;
        total += along[i];
    }
    // The early return on an empty list matters here: size() - 1 would wrap around at zero
    // children.
    total += spacing * static_cast<float>(children.size() - 1);
    // Spare room is split evenly on top of each child's size, not in proportion to it. Inner size
    // 400 with children of 100 and 200 and spacing 20 leaves 80, so they become 140 and 240.
    // Nothing shrinks when the total is already too large.
    if (controlAlong && expandAlong && total < innerAlong) {
        float extra = (innerAlong - total) / static_cast<float>(children.size());
        for (float& a : along) a += extra;
        total = innerAlong;
    }
    float alignAlong = vertical_ ? AlignYFromTop(childAlignment) : AlignX(childAlignment);
    float alignCross = vertical_ ? AlignX(childAlignment) : AlignYFromTop(childAlignment);
    float startAlong = static_cast<float>(vertical_ ? padding.Get().top : padding.Get().left);
    float startCross = static_cast<float>(vertical_ ? padding.Get().left : padding.Get().top);
    // A total larger than the inner size makes the offset negative: 300 in 200, centred, starts 50
    // before the padding edge and overflows equally at both ends.
    float pos = startAlong + (innerAlong - total) * alignAlong;
    for (size_t i = 0; i < children.size(); ++i) {
        float c = startCross + (innerCross - cross[i]) * alignCross;
        if (vertical_)
            Place(*children[i], c, pos, cross[i], along[i]);
        else
            Place(*children[i], pos, c, along[i], cross[i]);
        pos += along[i] + spacing;
    }
}

// ---- grid

void GridLayoutGroup::Counts(int n, int& columns, int& rows) const {
    // Zero counts tell PreferredSize to leave out cells and gaps, so an empty grid asks for its
    // padding only.
    if (n <= 0) {
        columns = rows = 0;
        return;
    }
    Vec2 inner = InnerSize();
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        columns = std::max(1, constraintCount.Get());
        // Division rounded up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows. A fixed count is
        // not cut to the number of children, so 2 children in 4 columns still reserve the width of
        // 4.
        rows = (n + columns - 1) / columns;
        return;
    case GridConstraint::FixedRowCount:
        rows = std::max(1, constraintCount.Get());
        columns = (n + rows - 1) / rows;
        return;
    case GridConstraint::Flexible:
        if (startAxis == GridAxis::Horizontal) {
            float step = cellSize.Get().x + spacing.Get().x;
            // The last column has no gap after it, so one spacing is added before dividing: width
            // 320, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps a rounding
            // error from losing a column that just fits, and a step of zero or less falls back to
            // one column instead of dividing by it.
            columns = step > 0 ? std::max(1, static_cast<int>(std::floor((inner.x + spacing.Get().x + 0.001f) / step))) : 1;
            columns = std::min(columns, n);
            rows = (n + columns - 1) / columns;
        } else {
            float step = cellSize.Get().y + spacing.Get().y;
            rows = step > 0 ? std::max(1, static_cast<int>(std::floor((inner.y + spacing.Get().y + 0.001f) / step))) : 1;
            rows = std::min(rows, n);
            columns = (n + rows - 1) / rows;
        }
        return;
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int columns = 0;
    int rows = 0;
    Counts(static_cast<int>(LayoutChildren().size()), columns, rows);
    float w = columns > 0 ? static_cast<float>(columns) * cellSize.Get().x + static_cast<float>(columns - 1) * spacing.Get().x : 0;
    float h = rows > 0 ? static_cast<float>(rows) * cellSize.Get().y + static_cast<float>(rows - 1) * spacing.Get().y : 0;
    return {w + static_cast<float>(padding.Get().left + padding.Get().right), h + static_cast<float>(padding.Get().top + padding.Get().bottom)};
}

void GridLayoutGroup::Arrange() {
    const std::vector<Node*>& children = LayoutChildren();
    int n = static_cast<int>(children.size());
    int columns = 0;
    int rows = 0;
    Counts(n, columns, rows);
    if (n == 0) return;
    Vec2 inner = InnerSize();
    float blockW = static_cast<float>(columns) * cellSize.Get().x + static_cast<float>(columns - 1) * spacing.Get().x;
    float blockH = static_cast<float>(rows) * cellSize.Get().y + static_cast<float>(rows - 1) * spacing.Get().y;
    // The block of cells is aligned as a whole; a partly filled last row or column is not aligned
    // by itself.
    float x0 = static_cast<float>(padding.Get().left) + (inner.x - blockW) * AlignX(childAlignment);
    float y0 = static_cast<float>(padding.Get().top) + (inner.y - blockH) * AlignYFromTop(childAlignment);
    bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // A horizontal start axis fills row by row, the other column by column. With 5 children in
        // 3 columns and 2 rows, index 4 lands in column 1, row 1 horizontally, but in column 2,
        // row 0 vertically.
        int col = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        // The start corner only mirrors the indices: from the right, column 0 of 3 becomes column
        // 2.
        if (right) col = columns - 1 - col;
        if (lower) row = rows - 1 - row;
        Place(*children[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize.Get().x + spacing.Get().x),
              y0 + static_cast<float>(row) * (cellSize.Get().y + spacing.Get().y), cellSize.Get().x, cellSize.Get().y);
    }
}

// ---- fitter and rebuild

void ContentSizeFitter::OnAttached() { GetNode().GetOrAddComponent<RectTransform>(); }

void ContentSizeFitter::Fit() {
    RectTransform* rect = GetNode().Rect();
    if (rect == nullptr) return;
    Vec2 pref = LayoutRebuilder::PreferredSize(GetNode());
    LayoutElement* le = EnabledComponent<LayoutElement>(GetNode());
    // Minimums come from the node's own enabled LayoutElement; without one, or with a negative
    // value, the minimum is 0.
    Vec2 min{le && le->minWidth >= 0 ? le->minWidth.Get() : 0.0f, le && le->minHeight >= 0 ? le->minHeight.Get() : 0.0f};
    if (horizontalFit != FitMode::Unconstrained)
        rect->SetSizeWithCurrentAnchors(0, horizontalFit == FitMode::PreferredSize ? pref.x : min.x);
    if (verticalFit != FitMode::Unconstrained)
        rect->SetSizeWithCurrentAnchors(1, verticalFit == FitMode::PreferredSize ? pref.y : min.y);
}

// The first source found wins: an enabled group, then text, then an image with a sprite, else the
// current size. A LayoutElement then overrides each axis separately, negative meaning no override:
// a 64 by 64 sprite with preferredWidth 100 and preferredHeight -1 gives 100 by 64.
Vec2 LayoutRebuilder::PreferredSize(const Node& node) {
    Vec2 size = CurrentSize(node);
    if (LayoutGroup* group = EnabledComponent<LayoutGroup>(node)) {
        size = group->PreferredSize();
    } else if (TextLabel* text = EnabledComponent<TextLabel>(node)) {
        size = text->PreferredSize();
    } else if (Image* image = EnabledComponent<Image>(node); image && image->sprite) {
        size = image->sprite->size;
    }
    if (LayoutElement* le = EnabledComponent<LayoutElement>(node)) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

namespace {
// A running total that no pass resets; the cost of one rebuild is the difference between two
// readings.
size_t visitedNodes = 0;

// Children go first, because a fitter measures its group from sizes that the children's fitters
// may still change.
void FitPass(Node& node) {
    ++visitedNodes;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Node* child = node.Child(i); child->ActiveSelf()) FitPass(*child);
    if (ContentSizeFitter* fitter = EnabledComponent<ContentSizeFitter>(node)) fitter->Fit();
}

// The parent's group goes first, because it sets the size that a child's group then divides among
// its own children.
void ArrangePass(Node& node) {
    if (LayoutGroup* group = EnabledComponent<LayoutGroup>(node)) group->Arrange();
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Node* child = node.Child(i); child->ActiveSelf()) ArrangePass(*child);
}

size_t queueScans = 0;

// Instance ids in open addressing; a new stamp empties it at once, so a frame allocates nothing
// once the table has reached its peak.
class IdSet {
public:
    // Linear probing ends at the first slot with an outdated stamp. Insert keeps the table at most
    // half full, so there is such a slot, and ids are never removed singly, so no gap can cut a
    // probe chain.
    bool Contains(int64_t id) const {
        if (keys_.empty()) return false;
        for (size_t i = Slot(id);; i = (i + 1) & (keys_.size() - 1)) {
            ++queueScans;
            if (stamps_[i] != stamp_) return false;
            if (keys_[i] == id) return true;
        }
    }
    // Does not look for duplicates; callers check Contains first. A table of 16 takes 8 ids, and
    // the ninth doubles it to 32.
    void Insert(int64_t id) {
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        size_t i = Slot(id);
        while (stamps_[i] == stamp_) i = (i + 1) & (keys_.size() - 1);
        keys_[i] = id;
        stamps_[i] = stamp_;
        ++count_;
    }
    void Clear() {
        count_ = 0;
        // When the 32-bit stamp wraps to 0, slots from long ago could look current again, so they
        // are all wiped and counting restarts at 1. Stamp 0 thus always means empty.
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            stamp_ = 1;
        }
    }

private:
    // The mask works as a modulo only because the table size is a power of two. The shift brings
    // down higher bits of the product, which depend on more of the id than the lowest ones do.
    size_t Slot(int64_t id) const { return (static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull >> 20) & (keys_.size() - 1); }
    void Grow() {
        std::vector<int64_t> keys(std::max<size_t>(16, keys_.size() * 2));
        std::vector<uint32_t> stamps(keys.size(), 0u);
        keys.swap(keys_);
        stamps.swap(stamps_);
        // After the swaps the locals hold the old table. Its stamp must be saved before the reset,
        // as it tells the live ids to insert again from the outdated ones; Insert then rebuilds
        // the count.
        uint32_t old = stamp_;
        stamp_ = 1;
        count_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (stamps[i] == old) Insert(keys[i]);
    }

    std::vector<int64_t> keys_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 1;
    size_t count_ = 0;
};

// The subtrees marked since the last pass, with their ids for a lookup that does not scan.
struct MarkQueue {
    // Handles rather than pointers, since a node can be destroyed while it waits here.
    std::vector<Handle<Node>> nodes;
    IdSet ids;
    size_t compactAt = 1;

    bool Contains(const Node& node) const { return ids.Contains(node.GetInstanceID()); }
    void Add(Node& node) {
        // Nodes destroyed since their mark leave the list each time it doubles, so one that no
        // frame has drained yet (windows built and dropped between frames) stays about as short
        // as what is alive, at a constant cost per mark.
        if (nodes.size() >= compactAt) {
            std::erase_if(nodes, [](const Handle<Node>& queued) { return queued.Get() == nullptr; });
            // The set cannot drop single ids, so it is rebuilt from the nodes that are left.
            ids.Clear();
            for (const Handle<Node>& queued : nodes) ids.Insert(queued->GetInstanceID());
            compactAt = std::max<size_t>(1, nodes.size() * 2);
        }
        nodes.emplace_back(&node);
        ids.Insert(node.GetInstanceID());
    }
    void Clear() {
        nodes.clear();
        ids.Clear();
        compactAt = 1;
    }
};

// Marks made by the pass itself (a value it moved) wait for the next one, as they would have
// under a rebuild of everything each frame.
MarkQueue pending;
// The marks being drained. They stay in place during the whole loop, because CoveredByOther looks
// ancestors up among them.
MarkQueue running;
// No real screen has this size, so the first RebuildAll with a host marks every root.
Vec2 lastScreen{-1, -1};

// Whether a node's layout comes with a marked subtree above it.
bool CoveredByOther(const Node& node, const MarkQueue& queue) {
    // Starts at the parent: the node is in the queue itself and would otherwise count as its own
    // cover.
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent())
        if (queue.Contains(*n)) return true;
    return false;
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node& root) {
    if (!root.ActiveInHierarchy()) return;
    FitPass(root);
    ArrangePass(root);
}

// Climbs while the parent has a layout group, enabled or not, since a changed child can move its
// siblings and resize the group. A label in a row in a column queues the column if the column's
// parent has no group. A node queued already is not added twice, which IdSet::Insert relies on.
void LayoutRebuilder::MarkLayoutForRebuild(Node& node) {
    if (node.IsDestroyed() || !node.InScene()) return;
    Node* top = &node;
    while (top->Parent() != nullptr && top->Parent()->GetComponent<LayoutGroup>() != nullptr) top = top->Parent();
    if (!pending.Contains(*top)) pending.Add(*top);
}

void LayoutRebuilder::RebuildAll() {
    Host* host = Host::Instance();
    if (host == nullptr) return;
    if (host->ScreenSize() != lastScreen) {
        // Root canvases take the screen's size.
        lastScreen = host->ScreenSize();
        for (size_t i = 0; i < host->RootCount(); ++i) MarkLayoutForRebuild(*host->RootAt(i));
    }
    // Swapped: both queues soon hold the peak's room, so a warm frame allocates nothing.
    std::swap(pending, running);
    pending.Clear();
    // Marks made while rebuilding go to the other queue, so this list does not change under the
    // loop.
    for (const Handle<Node>& queued : running.nodes) {
        Node* node = queued.Get();
        // A node may have died or left the scene since its mark. One below another marked node is
        // skipped, as the walk from above takes it in.
        if (node == nullptr || !node->InScene() || CoveredByOther(*node, running)) continue;
        ForceRebuildLayoutImmediate(*node);
    }
    running.Clear();
}

// Bypasses the queue and leaves its marks standing, so the next RebuildAll still works through
// them.
void LayoutRebuilder::RebuildAllFull() {
    Host* host = Host::Instance();
    if (host == nullptr) return;
    for (size_t i = 0; i < host->RootCount(); ++i)
        if (Node* root = host->RootAt(i); root->ActiveSelf()) ForceRebuildLayoutImmediate(*root);
}

size_t LayoutRebuilder::VisitedNodes() { return visitedNodes; }
// Can include nodes destroyed since their mark, until the queue is compacted or drained.
size_t LayoutRebuilder::PendingCount() { return pending.nodes.size(); }
size_t LayoutRebuilder::QueueScans() { return queueScans; }

void LayoutGroup::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
// Marked on the way out too: a parent group has to close the gap or measure this node anew.
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
void LayoutElement::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
void ContentSizeFitter::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

namespace detail {
// A size change marks the owner's node, and the climb finds the groups it affects. A value whose
// owner is not on a node yet marks nothing.
void LayoutValueChanged(Component* owner, LayoutChange change) {
    Node* node = owner != nullptr ? owner->NodePtr() : nullptr;
    if (node == nullptr) return;
    if (change == LayoutChange::Size) {
        LayoutRebuilder::MarkLayoutForRebuild(*node);
        return;
    }
    // Only a layout group above reads the position and the pivot (and puts them back).
    if (Node* parent = node->Parent(); parent != nullptr && parent->GetComponent<LayoutGroup>() != nullptr)
        LayoutRebuilder::MarkLayoutForRebuild(*parent);
}
} // namespace detail

} // namespace Platform
