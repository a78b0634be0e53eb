#pragma once
// Layout groups, layout elements, size fitters and the layout rebuild.
//
// A layout group arranges the active children of its node (those without ignoreLayout) inside
// its rectangle less the padding; it sets their anchors and pivot-relative position to the top
// left and, where it controls their size, their size. At the end of each frame the host rebuilds
// the layouts marked since the last frame (a change of a layout field, a rectangle, a text, a
// label's font size or rich-text flag, an image's sprite or its unloading, a canvas's render mode,
// the tree or an active state marks them); LayoutRebuilder::ForceRebuildLayoutImmediate rebuilds
// one subtree at once.
//
// Preferred size of a node: its LayoutElement's preferred values when set (>= 0), else what its
// own layout group needs, else a text label's or a sprite image's preferred size, else its
// current size.
//
// Vertical/Horizontal: children follow each other with `spacing`. With childControlWidth/Height
// the group sets the child's size to its preferred size (and with childForceExpand it shares the
// remaining room out, or fills the cross axis). childAlignment places the block in the free room.
// Grid: cells of cellSize in rows (startAxis Horizontal) or columns, from startCorner; the
// constraint fixes the column or row count, Flexible fits as many columns as the width allows.
#include "platform/Component.h"
#include "platform/LayoutValue.h"
#include "platform/Math.h"

#include <vector>

namespace Platform {

class Node;

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const Padding&) const = default;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutElement : public Behaviour {
    PLATFORM_COMPONENT(LayoutElement, Behaviour)
public:
    LayoutValue<bool> ignoreLayout{this, false};
    LayoutValue<float> preferredWidth{this, -1};
    LayoutValue<float> preferredHeight{this, -1};
    LayoutValue<float> minWidth{this, -1};
    LayoutValue<float> minHeight{this, -1};
    void OnEnable() override;
    void OnDisable() override;
};

class LayoutGroup : public Behaviour {
    PLATFORM_COMPONENT(LayoutGroup, Behaviour)
public:
    LayoutValue<Padding> padding{this, {}};
    LayoutValue<TextAnchor> childAlignment{this, TextAnchor::UpperLeft};
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Arrange() = 0;
    virtual Vec2 PreferredSize() const = 0;

protected:
    // The children the group places, in a buffer of the group's own that each call refills, so a
    // layout pass allocates nothing once warm.
    const std::vector<Node*>& LayoutChildren() const;
    Vec2 InnerSize() const;

private:
    mutable std::vector<Node*> layoutChildren_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    LayoutValue<float> spacing{this, 0};
    LayoutValue<bool> childControlWidth{this, false};
    LayoutValue<bool> childControlHeight{this, false};
    LayoutValue<bool> childForceExpandWidth{this, false};
    LayoutValue<bool> childForceExpandHeight{this, false};
    void Arrange() override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    std::vector<float> along_, cross_; // Arrange's sizes, kept for the next pass
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    PLATFORM_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    PLATFORM_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    LayoutValue<Vec2> cellSize{this, {100, 100}};
    LayoutValue<Vec2> spacing{this, {}};
    LayoutValue<GridCorner> startCorner{this, GridCorner::UpperLeft};
    LayoutValue<GridAxis> startAxis{this, GridAxis::Horizontal};
    LayoutValue<GridConstraint> constraint{this, GridConstraint::Flexible};
    LayoutValue<int> constraintCount{this, 2};
    void Arrange() override;
    Vec2 PreferredSize() const override;

private:
    void Counts(int n, int& columns, int& rows) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
    PLATFORM_COMPONENT(ContentSizeFitter, Behaviour)
public:
    LayoutValue<FitMode> horizontalFit{this, FitMode::Unconstrained};
    LayoutValue<FitMode> verticalFit{this, FitMode::Unconstrained};
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fit();
};

struct LayoutRebuilder {
    // Sizes (fitters, deepest first) and then arranges (groups, top down) one subtree.
    static void ForceRebuildLayoutImmediate(Node& root);
    // The frame's pass: every subtree of the live host's scenes marked since the last pass.
    static void RebuildAll();
    // Every active subtree of the live host's scenes, marked or not.
    static void RebuildAllFull();
    // Queues the layout that a change at `node` touches: the node's subtree, widened to each
    // parent whose layout group reads it. Nodes outside a scene are laid out when they join one.
    static void MarkLayoutForRebuild(Node& node);
    static Vec2 PreferredSize(const Node& node);
    // Nodes the passes have laid out since the process began (each once per pass over it).
    static size_t VisitedNodes();
    // Marked subtrees waiting for the next pass.
    static size_t PendingCount();
    // Steps that marks and passes have taken to look nodes up in the queue since the process began.
    static size_t QueueScans();
};

} // namespace Platform
