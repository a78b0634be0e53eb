/*
 * Searches the window layer roots for a named node and returns its position, or else the caller's
 * fallback.
 */
#include "world/CurrencyBarFlyTarget.h"

#include "core/EntityScene.h"
#include "platform/Node.h"
#include "ui/UIComponent.h"
#include "ui/UIFindHelper.h"

namespace Quarvel {

Platform::Vec3 CurrencyBarFlyTarget::Find(EntityScene& clientScene, std::string_view name, Platform::Vec3 fallback) {
    const auto* windows = clientScene.GetComponent<UIComponent>();
    if (windows == nullptr) return fallback;
    // The order decides between equal names: an active match under FixedRoot wins over one under
    // NormalRoot.
    for (const auto* root : {&windows->FixedRoot, &windows->NormalRoot, &windows->PopUpRoot, &windows->OtherRoot,
                             &windows->UnderRoot}) {
        if (!*root) continue;
        Platform::Node* found = UIFindHelper::FindDeepChild(*root->Get(), name);
        // An inactive match moves the search to the next layer.
        if (found != nullptr && found->ActiveInHierarchy()) return found->Position();
    }
    return fallback;
}

} // namespace Quarvel
