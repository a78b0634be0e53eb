#pragma once
// The name-to-class registries of the unit scaffolding (AI handlers, skill actions, status-effect
// handlers): every registered non-abstract class carrying attribute A, under its short class name
// (the last part of its full name). Entries are added in registration order; a second class of one
// name throws, and the map keeps the entries added before it.
#include "core/EntityEventSystem.h"
#include "core/TypeRegistry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Quarvel {

using HandlerTypeDict = std::unordered_map<std::string, const ClassInfo*>;

// "Quarvel.SE_Healing" -> "SE_Healing".
inline std::string ShortClassName(const std::string& fullName) {
    const size_t dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

template <class A>
void FillHandlerTypeDict(HandlerTypeDict& typeDict, const char* owner) {
    typeDict.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    for (const ClassInfo* info : events->GetTypes<A>()) {
        if (info->IsAbstract) continue;
        std::string name = ShortClassName(info->FullName);
        auto [it, added] = typeDict.emplace(name, info);
        if (!added)
            throw std::runtime_error(std::string(owner) + ": duplicate key " + name + ": " + it->second->FullName +
                                     " and " + info->FullName);
    }
}

inline const ClassInfo* FindHandlerType(const HandlerTypeDict& typeDict, const std::string& name) {
    auto it = typeDict.find(name);
    return it == typeDict.end() ? nullptr : it->second;
}

// A new instance of the class registered under `name` as an I. Throws for a missing registry, an
// unknown name or a class that cannot be made; null when the class is not an I.
template <class I>
std::unique_ptr<I> CreateHandler(const HandlerTypeDict* typeDict, const std::string& name, const char* owner) {
    if (typeDict == nullptr) throw std::logic_error(std::string(owner) + ": no registry, cannot make " + name);
    const ClassInfo* info = FindHandlerType(*typeDict, name);
    if (info == nullptr) throw std::runtime_error(std::string(owner) + ": no class registered as " + name);
    if (!info->Factory) throw std::runtime_error(std::string(owner) + ": the class " + info->FullName + " cannot be made");
    return info->CreateAs<I>();
}

} // namespace Quarvel
