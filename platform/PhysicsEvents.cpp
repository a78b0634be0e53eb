/*
 * Turns lists of collider pairs into handler calls on the nodes of both sides. Diff merges the
 * sorted pairs of two steps into Enter, Stay and Exit events; the two Send overloads walk their
 * events in order and reach the handlers through Notify. A handler may change the world while a
 * list is being walked, so the pair is checked again before each side of an Enter, Stay or
 * collision is told.
 */
#include "platform/PhysicsEvents.h"

#include "platform/Collider.h"
#include "platform/Lifecycle.h"
#include "platform/Node.h"

#include <algorithm>

namespace Platform {

namespace {

// The enabled, active behaviours of the collider's node that take callbacks of kind H.
template <class H, class F>
void Notify(Collider& self, const char* step, F&& call) {
    Node& node = self.GetNode();
    // Walks by index and rereads the count and the node's state on each turn, because a handler
    // may add or remove components or destroy the node.
    for (size_t i = 0; i < node.ComponentCount() && node.IsAlive(); ++i) {
        auto* b = ComponentCast<Behaviour>(node.ComponentAt(i));
        if (b == nullptr || !b->IsAlive() || !b->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<H*>(b)) detail::Lifecycle::Call(*b, step, [&] { call(*handler); });
    }
}

} // namespace

PhysicsPair PhysicsPair::Of(Collider* x, Collider* y) {
    // The lower registration id goes first, so both argument orders give equal pairs: ids 7 and 3
    // become a = 3, b = 7.
    if (y->RegistrationId() < x->RegistrationId()) std::swap(x, y);
    return {x->RegistrationId(), y->RegistrationId(), x, y};
}

void PhysicsEvents::Diff(const std::vector<PhysicsPair>& before, const std::vector<PhysicsPair>& now,
                         std::vector<TriggerEvent>& out) {
    out.clear();
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        // A merge of two sorted lists: before {(1,2), (1,5)} and now {(1,2), (2,3)} give Stay
        // (1,2), Exit (1,5), Enter (2,3).
        if (j == now.size() || (i < before.size() && before[i] < now[j]))
            out.push_back({TriggerEvent::Exit, before[i++]});
        else if (i == before.size() || now[j] < before[i])
            out.push_back({TriggerEvent::Enter, now[j++]});
        else {
            out.push_back({TriggerEvent::Stay, now[j++]});
            ++i;
        }
    }
}

void PhysicsEvents::SendExit(const PhysicsPair& pair) {
    Collider& x = *pair.first;
    Collider& y = *pair.second;
    Notify<TriggerHandler>(x, "OnTriggerExit", [&](TriggerHandler& h) { h.OnTriggerExit(y); });
    Notify<TriggerHandler>(y, "OnTriggerExit", [&](TriggerHandler& h) { h.OnTriggerExit(x); });
}

void PhysicsEvents::Send(const std::vector<TriggerEvent>& events, const std::vector<PhysicsPair>& current) {
    for (const TriggerEvent& ev : events) {
        if (ev.kind == TriggerEvent::Exit) {
            SendExit(ev.pair);
            continue;
        }
        // Searches `current` afresh at each call, since a handler can shrink it; the list must
        // stay sorted.
        auto still = [&] { return std::binary_search(current.begin(), current.end(), ev.pair); };
        if (!still()) continue;
        Collider& x = *ev.pair.first;
        Collider& y = *ev.pair.second;
        if (ev.kind == TriggerEvent::Enter) {
            Notify<TriggerHandler>(x, "OnTriggerEnter", [&](TriggerHandler& h) { h.OnTriggerEnter(y); });
            if (still()) Notify<TriggerHandler>(y, "OnTriggerEnter", [&](TriggerHandler& h) { h.OnTriggerEnter(x); });
        } else {
            Notify<TriggerHandler>(x, "OnTriggerStay", [&](TriggerHandler& h) { h.OnTriggerStay(y); });
            if (still()) Notify<TriggerHandler>(y, "OnTriggerStay", [&](TriggerHandler& h) { h.OnTriggerStay(x); });
        }
    }
}

void PhysicsEvents::Send(const std::vector<CollisionEvent>& events) {
    for (const CollisionEvent& ev : events) {
        auto both = [&] { return ev.pair.first->InWorld() && ev.pair.second->InWorld(); };
        if (!both()) continue;
        Notify<CollisionHandler>(*ev.pair.first, "OnCollisionEnter", [&](CollisionHandler& h) { h.OnCollisionEnter(ev.forFirst); });
        if (!both()) continue;
        Notify<CollisionHandler>(*ev.pair.second, "OnCollisionEnter", [&](CollisionHandler& h) { h.OnCollisionEnter(ev.forSecond); });
    }
}

} // namespace Platform
