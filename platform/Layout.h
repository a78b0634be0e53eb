#pragma once
// Layout groups, layout elements, size fitters and the layout rebuild.
//
// A layout group arranges the active children of its node (those without ignoreLayout) inside
// its rectangle less the padding; it sets their anchors and pivot-relative position to the top
// left and, where it controls their size, their size. The host rebuilds every layout at the end
// of each frame; LayoutRebuilder::ForceRebuildLayoutImmediate does it at once for one subtree.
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
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float minWidth = -1;
    float minHeight = -1;
};

class LayoutGroup : public Behaviour {
    PLATFORM_COMPONENT(LayoutGroup, Behaviour)
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    void OnAttached() override;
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
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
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
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    void Arrange() override;
    Vec2 PreferredSize() const override;

private:
    void Counts(int n, int& columns, int& rows) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
    PLATFORM_COMPONENT(ContentSizeFitter, Behaviour)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void OnAttached() override;
    void Fit();
};

struct LayoutRebuilder {
    // Sizes (fitters, deepest first) and then arranges (groups, top down) one subtree.
    static void ForceRebuildLayoutImmediate(Node& root);
    // Every active subtree of the live host's scenes.
    static void RebuildAll();
    static Vec2 PreferredSize(const Node& node);
};

} // namespace Platform
