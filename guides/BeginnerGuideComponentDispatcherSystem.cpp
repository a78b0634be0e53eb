/*
 * Builds the name-to-class map from the attributes that handler classes carry, and turns a script
 * name into a new handler object on request. The awake system publishes the dispatcher in the
 * static Instance and then fills the map; the New functions read that Instance, so before awake
 * and after destroy they give null. Guide and step names share one key space, so a step script may
 * not repeat a guide script's name.
 */
#include "guides/BeginnerGuideComponentDispatcher.h"

#include "core/EntityEventSystem.h"

#include <algorithm>
#include <stdexcept>

namespace Quarvel {

namespace {

template <class A>
void Enter(BeginnerGuideComponentDispatcher& self, const EntityEventSystem& events) {
    for (const ClassInfo* info : events.GetTypes<A>()) {
        if (info->IsAbstract) continue;
        const std::string& name = info->GetAttribute<A>()->Name;
        // emplace leaves an existing entry as it is, so on a clash `at` points to the class that
        // took the name first and the error can name both classes.
        auto [at, added] = self.typeDict.emplace(name, info);
        if (!added)
            throw std::runtime_error("BeginnerGuideComponentDispatcher: duplicate key " + name + ": " + at->second->FullName +
                                     " and " + info->FullName);
    }
}

template <class H>
std::unique_ptr<H> NewHandler(const std::string& name) {
    const BeginnerGuideComponentDispatcher* dispatcher = BeginnerGuideComponentDispatcher::Instance;
    // No registry and an unknown name end the same way, in null; callers that must tell them apart
    // test Instance first.
    const ClassInfo* info = dispatcher != nullptr ? BeginnerGuideComponentDispatcherSystem::Get(*dispatcher, name) : nullptr;
    return info != nullptr ? info->CreateAs<H>() : nullptr;
}

} // namespace

void BeginnerGuideComponentDispatcherSystem::OnAwake(BeginnerGuideComponentDispatcher& self) {
    // Emptying the map first lets a second awake refill it without its own earlier entries
    // counting as duplicates.
    self.typeDict.clear();
    const EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    Enter<BeginnerGuideHandlerAttribute>(self, *events);
    Enter<BeginnerGuideStepHandlerAttribute>(self, *events);
}

const ClassInfo* BeginnerGuideComponentDispatcherSystem::Get(const BeginnerGuideComponentDispatcher& self, const std::string& name) {
    auto it = self.typeDict.find(name);
    return it == self.typeDict.end() ? nullptr : it->second;
}

std::vector<std::string> BeginnerGuideComponentDispatcherSystem::Names(const BeginnerGuideComponentDispatcher& self) {
    std::vector<std::string> names;
    // The hash map has no fixed order, so the sort below is what makes the list repeatable.
    for (const auto& [name, info] : self.typeDict) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<ABeginnerGuideHandler> BeginnerGuideComponentDispatcherSystem::NewGuideHandler(const std::string& name) {
    return NewHandler<ABeginnerGuideHandler>(name);
}

std::unique_ptr<ABeginnerGuideStepHandler> BeginnerGuideComponentDispatcherSystem::NewStepHandler(const std::string& name) {
    return NewHandler<ABeginnerGuideStepHandler>(name);
}

void BeginnerGuideComponentDispatcherSystem::BeginnerGuideComponentDispatcherAwakeSystem::Awake(BeginnerGuideComponentDispatcher& self) {
    BeginnerGuideComponentDispatcher::Instance = &self;
    OnAwake(self);
}

void BeginnerGuideComponentDispatcherSystem::BeginnerGuideComponentDispatcherDestroySystem::Destroy(BeginnerGuideComponentDispatcher& self) {
    self.typeDict.clear();
    // Only the dispatcher that is still current clears the pointer; an older one destroyed late
    // leaves its successor in place.
    if (BeginnerGuideComponentDispatcher::Instance == &self) BeginnerGuideComponentDispatcher::Instance = nullptr;
}

} // namespace Quarvel
