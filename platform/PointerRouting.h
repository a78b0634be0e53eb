#pragma once
// Internal: how the pointer router finds the components that handle a pointer event.
#include "platform/Component.h"
#include "platform/Node.h"

namespace Platform::detail {

// Alive, and enabled and active when it is a behaviour.
inline bool Receives(const Component& c) {
    auto* b = ComponentCast<Behaviour>(&c);
    return c.IsAlive() && (b == nullptr || b->IsActiveAndEnabled());
}

// The first handler H of the node itself; `receiving` counts only the handlers that receive
// events (as the routing does), otherwise any.
template <class H>
Component* FirstHandler(const Node& node, bool receiving = true) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (ComponentCast<H>(c) != nullptr && (!receiving || Receives(*c))) return c;
    }
    return nullptr;
}

// The nearest node (itself or above) with a handler H; `handler` gets that handler.
template <class H>
Node* HandlerNode(Node* node, bool receiving = true, Component** handler = nullptr) {
    for (Node* n = node; n != nullptr; n = n->Parent())
        if (Component* c = FirstHandler<H>(*n, receiving)) {
            if (handler != nullptr) *handler = c;
            return n;
        }
    return nullptr;
}

} // namespace Platform::detail
