#pragma once
// Internal: the life-cycle steps the host and the nodes share (waking, enabling, destroying).
#include "platform/Component.h"

#include <exception>

namespace Platform {
class Node;

namespace detail {

struct Lifecycle {
    // The node just became active in a scene's hierarchy: wake and enable its subtree.
    static void Activate(Node& node);
    // The node just left the active hierarchy: disable its enabled behaviours.
    static void Deactivate(Node& node);
    static void ComponentAdded(Component& component);
    static void SetEnabled(Behaviour& behaviour, bool enabled);
    // OnDisable / OnDestroy of a subtree, then everything in it marked dead.
    static void DestroyNode(Node& node);
    static void DestroyComponent(Component& component);
    // Runs one callback of a behaviour; an exception is logged with the class and step. A
    // template, so that the update passes call straight through.
    template <class F>
    static void Call(Behaviour& behaviour, const char* step, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogFailure(behaviour, step, e.what());
        } catch (...) {
            LogFailure(behaviour, step, nullptr);
        }
    }

private:
    static void LogFailure(Behaviour& behaviour, const char* step, const char* what);
    static void Wake(Behaviour& behaviour);
    static void EnableIfReady(Behaviour& behaviour);
    static void MarkSubtreeDead(Node& node);
    static bool CanWake(const Node& node);
};

} // namespace detail
} // namespace Platform
