#include "ads/SideBarAdComponent.h"

namespace Quarvel {

SideBarAd* SideBarAdComponentSystem::GetChild(const SideBarAdComponent& self, ESideBarAdType type) {
    auto it = self.children.find(type);
    if (it == self.children.end() || !it->second || it->second->IsDisposed()) return nullptr;
    return it->second.get();
}

void SideBarAdComponentSystem::ActivateChild(SideBarAdComponent&, int32_t) {}

void SideBarAdSystem::AutoTap(SideBarAd&) {}

} // namespace Quarvel
