#pragma once
// Outlines for the developer's view of the world (the window's F1 overlay): straight segments in
// world space with a colour each, gathered for one picture and then cleared.
//
// Nothing is kept unless a view records: a headless run or a player's build pays one flag test
// per call. A view that records asks every active, enabled GizmoDrawer of the tree to outline
// itself (DrawGizmos), draws the list and clears it; lines added during the frames in between
// (from a game's own update) are drawn with them. At most MaxSegments are kept, so a drawer that
// adds every frame while nobody draws cannot take the memory.
#include "platform/Math.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Host;

struct DebugSegment {
    Vec3 from;
    Vec3 to;
    Color color;
    bool operator==(const DebugSegment&) const = default;
};

class DebugLines {
public:
    static constexpr size_t MaxSegments = 1 << 16;

    static void SetRecording(bool recording);
    static bool Recording();
    // Ignored while nobody records, and past MaxSegments.
    static void Add(Vec3 from, Vec3 to, Color color);
    static const std::vector<DebugSegment>& Segments();
    static void Clear();
};

// A behaviour that outlines itself in the developer's view.
class GizmoDrawer {
public:
    virtual void OnDrawGizmos() = 0;

protected:
    ~GizmoDrawer() = default;
};

// Asks every active, enabled GizmoDrawer behaviour of the host's tree to outline itself, in tree
// order; nothing while nobody records.
void DrawGizmos(const Host& host);

} // namespace Platform
