/*
 * Keeps the table of pending waits behind Wait and Notify: entries leave it singly through Take,
 * or all together through EndAll, which both the quit and the destroy step call.
 */
#include "core/ObjectWait.h"

#include "core/TypeName.h"

namespace Quarvel {

bool ObjectWaitSystem::Has(const ObjectWait& self, std::type_index type) {
    for (const auto& entry : self.tcss)
        if (entry.first == type) return true;
    return false;
}

std::unique_ptr<IDestroyRun> ObjectWaitSystem::Take(ObjectWait& self, std::type_index type) {
    for (auto it = self.tcss.begin(); it != self.tcss.end(); ++it) {
        if (it->first != type) continue;
        std::unique_ptr<IDestroyRun> pending = std::move(it->second);
        self.tcss.erase(it);
        return pending;
    }
    return nullptr;
}

void ObjectWaitSystem::ThrowDuplicate(std::type_index type) {
    throw std::invalid_argument(std::string("An item with the same key has already been added. Key: ") + Demangle(type.name()));
}

void ObjectWaitSystem::EndAll(ObjectWait& self) {
    // Every waiter resumes with Destroy; one that waits again finds an empty table.
    auto pending = std::move(self.tcss);
    self.tcss.clear();
    // The loop walks the local vector, so a waiter that waits again meanwhile adds to self.tcss
    // without invalidating this iteration.
    for (auto& [type, callback] : pending) callback->SetResult();
}

void ObjectWaitSystem::ObjectWaitAwakeSystem::Awake(ObjectWait& self) {
    self.tcss.clear();
    self.quitHandle = KivQuit::Add([place = Ref<ObjectWait>(self)] { EndAll(*place); });
}

void ObjectWaitSystem::ObjectWaitDestroySystem::Destroy(ObjectWait& self) {
    // Withdrawn so that the quit no longer calls EndAll for an ObjectWait that has been destroyed.
    KivQuit::Remove(self.quitHandle);
    EndAll(self);
}

} // namespace Quarvel
