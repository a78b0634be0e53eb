/*
 * Builds the lookup from a handler's name to its class and to one shared handler object. Awake
 * publishes the dispatcher and runs Init, which walks the attributed classes twice: the first pass
 * proves the names unique, the second fills typeDict and lets Create make the handlers.
 */
#include "blocks/items/BagDispatcher.h"

#include "core/EntityEventSystem.h"

#include <stdexcept>

namespace Quarvel {

void BagDispatcherSystem::Init(BagDispatcher& self) {
    self.typeDict.clear();
    self.handlers.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    // A local map, so a duplicate throws while the component's own maps are still empty.
    std::unordered_map<std::string, const ClassInfo*> found;
    for (const ClassInfo* info : events->GetTypes<BagPropHandlerAttribute>()) {
        if (info->IsAbstract) continue;
        const auto* attribute = info->GetAttribute<BagPropHandlerAttribute>();
        if (!found.emplace(attribute->Name, info).second)
            throw std::runtime_error("BagDispatcher: duplicate key " + attribute->Name + ": " + found[attribute->Name]->FullName +
                                     " and " + info->FullName);
    }
    // Entered in registration order once the names are known to be unique.
    for (const ClassInfo* info : events->GetTypes<BagPropHandlerAttribute>()) {
        // The same filter as in the first pass, so only names checked there are entered.
        if (info->IsAbstract) continue;
        const std::string& name = info->GetAttribute<BagPropHandlerAttribute>()->Name;
        // Must come before Create, which finds the class through typeDict.
        self.typeDict.emplace(name, info);
        Create(self, name);
    }
}

const ClassInfo* BagDispatcherSystem::Get(const BagDispatcher& self, const std::string& typeName) {
    auto it = self.typeDict.find(typeName);
    return it == self.typeDict.end() ? nullptr : it->second;
}

ABagPropHandler* BagDispatcherSystem::GetHandler(const BagDispatcher& self, const std::string& typeName) {
    auto it = self.handlers.find(typeName);
    return it == self.handlers.end() ? nullptr : it->second.get();
}

ABagPropHandler* BagDispatcherSystem::Create(BagDispatcher& self, const std::string& typeName) {
    const ClassInfo* info = Get(self, typeName);
    if (info == nullptr) return nullptr;
    std::unique_ptr<ABagPropHandler> handler = info->CreateAs<ABagPropHandler>();
    // Taken before the move below, which leaves the unique_ptr empty.
    ABagPropHandler* result = handler.get();
    self.handlers.insert_or_assign(typeName, std::move(handler));
    return result;
}

void BagDispatcherSystem::BagDispatcherAwakeSystem::Awake(BagDispatcher& self) {
    BagDispatcher::Instance = &self;
    Init(self);
}

void BagDispatcherSystem::BagDispatcherDestroySystem::Destroy(BagDispatcher& self) {
    self.handlers.clear();
    self.typeDict.clear();
    // Another dispatcher may have published itself since; its pointer must survive this one's end.
    if (BagDispatcher::Instance == &self) BagDispatcher::Instance = nullptr;
}

} // namespace Quarvel
