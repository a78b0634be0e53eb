/*
 * Drives behaviour callbacks from the flags awoken_, enableNotified_ and destroyNotified_.
 * Activation walks a node's components, then its active children, sending Awake once and OnEnable
 * when the behaviour is enabled and its node active in the scene. Deactivation takes the same path
 * and sends OnDisable where OnEnable was sent. Destruction disables first, then sends OnDestroy,
 * then marks objects dead. Each flag changes before its callback runs, so a callback that
 * re-enters these steps finds that work already claimed.
 */
#include "platform/Lifecycle.h"

#include "platform/ComponentRegistry.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Platform {

Component::~Component() = default;

std::string Component::ClassName() const {
    if (const ComponentTypeInfo* info = ComponentRegistry::Instance().Of(*this)) return info->name;
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; on failure the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keeps what follows the last "::": in "Platform::Foo" the match is at 8, so substr(10) gives
    // "Foo".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Behaviour::SetEnabled(bool enabled) { detail::Lifecycle::SetEnabled(*this, enabled); }

namespace detail {

void Lifecycle::LogFailure(Behaviour& behaviour, const char* step, const char* what) {
    std::string message = std::string(step) + " of " + behaviour.ClassName() + " failed";
    if (what != nullptr) message.append(": ").append(what);
    Log(LogLevel::Error, message);
}

bool Lifecycle::CanWake(const Node& node) {
    Host* host = Host::Instance();
    return host != nullptr && !host->wakeSuspended_ && node.IsAlive() && node.ActiveInScene();
}

void Lifecycle::Wake(Behaviour& b) {
    b.awoken_ = true;
    Host::Instance()->RegisterBehaviour(&b);
    Call(b, "Awake", [&b] { b.Awake(); });
    // Awake may have disabled, deactivated or destroyed the behaviour, so readiness is tested
    // afresh here.
    EnableIfReady(b);
}

void Lifecycle::EnableIfReady(Behaviour& b) {
    // Safe to repeat: enableNotified_ stays set until an OnDisable is due, so a second call sends
    // nothing.
    if (!b.IsAlive() || !b.awoken_ || !b.enabled_ || b.enableNotified_) return;
    if (!b.node_->ActiveInScene()) return;
    b.enableNotified_ = true;
    Call(b, "OnEnable", [&b] { b.OnEnable(); });
}

void Lifecycle::Activate(Node& node) {
    if (!CanWake(node)) return;
    for (size_t i = 0; i < node.components_.size(); ++i) {
        // Tested before each component, because the previous callback may have deactivated or
        // destroyed this node.
        if (!CanWake(node)) return;
        auto* b = ComponentCast<Behaviour>(node.components_[i].get());
        if (b == nullptr || !b->IsAlive()) continue;
        if (!b->awoken_)
            Wake(*b);
        else
            EnableIfReady(*b);
    }
    // By index, without a copy: a callback may change the children, and waking or enabling one
    // twice does nothing the second time.
    for (size_t i = 0; i < node.children_.size(); ++i) {
        if (!CanWake(node)) return;
        Node* child = node.children_[i].get();
        // Skips a child whose parent_ no longer points here, and one switched off itself, whose
        // subtree stays asleep.
        if (child->parent_ != &node || !child->activeSelf_) continue;
        Activate(*child);
    }
}

void Lifecycle::Deactivate(Node& node) {
    if (!node.IsAlive()) return;
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto* b = ComponentCast<Behaviour>(node.components_[i].get());
        if (b == nullptr || !b->enableNotified_) continue;
        b->enableNotified_ = false;
        Call(*b, "OnDisable", [b] { b->OnDisable(); });
    }
    for (size_t i = 0; i < node.children_.size(); ++i) {
        Node* child = node.children_[i].get();
        if (child->parent_ == &node && child->activeSelf_) Deactivate(*child);
    }
}

void Lifecycle::ComponentAdded(Component& component) {
    auto* b = ComponentCast<Behaviour>(&component);
    // On a node that can't wake yet the behaviour stays unwoken, and a later Activate picks it up.
    if (b == nullptr || !CanWake(*component.node_)) return;
    Wake(*b);
}

void Lifecycle::SetEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    // Before Awake only the flag is stored; EnableIfReady reads it once the behaviour wakes.
    if (!b.IsAlive() || !b.awoken_) return;
    if (enabled) {
        EnableIfReady(b);
    } else if (b.enableNotified_) {
        b.enableNotified_ = false;
        Call(b, "OnDisable", [&b] { b.OnDisable(); });
    }
}

void Lifecycle::DestroyNode(Node& node) {
    if (!node.IsAlive()) return;
    if (node.ActiveInScene()) Deactivate(node);
    // OnDestroy for every woken behaviour of the subtree, this node first.
    std::vector<Node*> order;
    // The nodes are listed before any OnDestroy runs, so callbacks that change the tree don't
    // alter which nodes are visited.
    auto collect = [&order](const Node& n) {
        order.push_back(const_cast<Node*>(&n));
        return true;
    };
    node.WalkFrom(true, collect);
    for (Node* n : order) {
        for (size_t i = 0; i < n->components_.size(); ++i) {
            auto* b = ComponentCast<Behaviour>(n->components_[i].get());
            // A behaviour that never woke gets no OnDestroy.
            if (b == nullptr || !b->awoken_ || b->destroyNotified_) continue;
            b->destroyNotified_ = true;
            if (b->enableNotified_) { // woken by a callback above; keep the pairing
                b->enableNotified_ = false;
                Call(*b, "OnDisable", [b] { b->OnDisable(); });
            }
            Call(*b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }
    // Comes last because Deactivate returns early on a dead node and EnableIfReady refuses a dead
    // behaviour.
    MarkSubtreeDead(node);
}

void Lifecycle::MarkSubtreeDead(Node& node) {
    for (auto& c : node.components_) c->MarkDead();
    node.MarkDead();
    for (auto& child : node.children_) MarkSubtreeDead(*child);
}

void Lifecycle::DestroyComponent(Component& component) {
    if (!component.IsAlive()) return;
    if (auto* b = ComponentCast<Behaviour>(&component)) {
        if (b->enableNotified_) {
            b->enableNotified_ = false;
            Call(*b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->awoken_ && !b->destroyNotified_) {
            b->destroyNotified_ = true;
            Call(*b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }
    // Plain components, which have no callbacks to send, come straight here.
    component.MarkDead();
}

} // namespace detail
} // namespace Platform
