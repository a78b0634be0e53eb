/*
 * Caches the entry node, its Global and the pointer router when the component wakes, and drops
 * them when it is destroyed.
 */
#include "core/GlobalComponent.h"

#include "core/Global.h"
#include "platform/Host.h"

namespace Quarvel {

void GlobalComponentAwakeSystem::Awake(GlobalComponent& self) {
    GlobalComponent::instance_ = &self;
    // Without an engine scene (tests of the core alone) the references stay empty.
    Platform::Host* host = Platform::Host::Instance();
    Platform::Node* node = host != nullptr ? host->Find("/Global") : nullptr;
    self.trans_ = node;
    self.global_ = node != nullptr ? node->GetComponent<Quarvel::Global>() : nullptr;
    // Copied once: a router assigned to Global later is not seen here.
    self.pointerRouter_ = self.global_ != nullptr ? self.global_->pointerRouter : nullptr;
}

void GlobalComponentDestroySystem::Destroy(GlobalComponent& self) {
    // A newer component may already hold the slot, and must keep it.
    if (GlobalComponent::instance_ == &self) GlobalComponent::instance_ = nullptr;
    self.global_ = nullptr;
    self.trans_ = nullptr;
    self.pointerRouter_ = nullptr;
}

} // namespace Quarvel
