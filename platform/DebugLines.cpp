/*
 * Keeps one process-wide list of debug segments, filled only while recording is on, and walks the
 * host's node tree so that drawers can add to it. The list has no lock, so all calls must come
 * from one thread.
 */
#include "platform/DebugLines.h"

#include "platform/Component.h"
#include "platform/Host.h"
#include "platform/Node.h"

namespace Platform {

namespace {

struct Lines {
    bool recording = false;
    std::vector<DebugSegment> segments;
};

Lines& State() {
    static Lines lines;
    return lines;
}

void Visit(const Node& node) {
    // An inactive node ends the walk for its whole subtree.
    if (!node.ActiveInHierarchy()) return;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(node.ComponentAt(i));
        if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
        // GizmoDrawer is unrelated to Behaviour, so only a dynamic_cast can find it on the object.
        if (auto* drawer = dynamic_cast<GizmoDrawer*>(behaviour)) drawer->OnDrawGizmos();
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i));
}

} // namespace

void DebugLines::SetRecording(bool recording) {
    State().recording = recording;
    // Otherwise old segments would show up when recording starts again.
    if (!recording) Clear();
}

bool DebugLines::Recording() { return State().recording; }

void DebugLines::Add(Vec3 from, Vec3 to, Color color) {
    Lines& lines = State();
    if (!lines.recording || lines.segments.size() >= MaxSegments) return;
    lines.segments.push_back({from, to, color});
}

const std::vector<DebugSegment>& DebugLines::Segments() { return State().segments; }

void DebugLines::Clear() { State().segments.clear(); }

void DrawGizmos(const Host& host) {
    if (!DebugLines::Recording()) return;
    for (const Node* root : host.Roots()) Visit(*root);
}

} // namespace Platform
