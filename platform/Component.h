#pragma once
// Components and behaviours: what hangs on a node.
//
// A Component is data or a control attached to one node for its whole life. A Behaviour is a
// component with an enabled flag and life-cycle callbacks, the base of the game's own engine
// behaviours (the entry object among them).
//
// Life cycle of a behaviour, as the host drives it:
//   Awake      once, when its node is first active in the hierarchy of a loaded scene (at once
//              when added to such a node; after the builder returns for a scene being loaded;
//              when an instantiated copy enters an active hierarchy);
//   OnEnable   right after Awake when enabled, and whenever it becomes enabled and active again;
//   OnDisable  when it is disabled, its node leaves the active hierarchy, or before OnDestroy;
//   Update / LateUpdate  every frame while enabled and active (see Host.h for the frame order);
//   OnDestroy  once, when it or its node is destroyed, only if it was woken;
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit  the host's signals, sent to every
//              enabled and active behaviour.
// An exception thrown by a callback is logged as an error and the host goes on with the others.
#include "platform/Object.h"

#include <string>

namespace Platform {

class Node;
class Host;

namespace detail {
struct Lifecycle;
}

class Component : public Object {
public:
    ~Component() override;

    Node& GetNode() const { return *node_; }
    Node* NodePtr() const { return node_; }

    // The engine's name of the class, for logs ("Button"); registered classes give their
    // registered name, others their mangled type name.
    std::string ClassName() const;

    // Called once right after the component joins its node, before any life-cycle callback.
    virtual void OnAttached() {}

    template <class T>
    T* GetComponent() const; // defined in Node.h

protected:
    Component() = default;

private:
    friend class Node;
    friend struct detail::Lifecycle;
    Node* node_ = nullptr;
};

class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, woken, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const { return enableNotified_; }
    bool IsAwake() const { return awoken_; }

    // Behaviours update in ascending order of this value (read when the behaviour wakes, so set
    // it in the constructor), then in the order they woke. The
    // game's entry object uses kGameExecutionOrder so that its update follows all others.
    int executionOrder = 0;
    static constexpr int kGameExecutionOrder = 1000;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct detail::Lifecycle;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool destroyNotified_ = false;
};

} // namespace Platform
