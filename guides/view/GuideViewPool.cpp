/*
 * Resolves the pool and parent node through an entity's client scene and hands borrowed objects
 * back. A view should keep the pool it got from Of, because GiveBack needs it along with the
 * object.
 */
#include "guides/view/GuideViewPool.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "platform/Node.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

SceneObjectPoolContainer* GuideViewPool::Of(const Entity& entity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    auto* pool = client != nullptr ? client->GetComponent<SceneObjectPoolContainer>() : nullptr;
    // A disposed pool counts as none, so callers have a single null case to handle.
    if (pool == nullptr || pool->IsDisposed()) {
        LogPrinter::Error("Guide view: no object pool on the client scene; nothing is shown");
        return nullptr;
    }
    return pool;
}

Platform::Node* GuideViewPool::ParentOr(const Entity& entity, Platform::Node* parent) {
    if (parent != nullptr) return parent;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    auto* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    // Still null when the client scene has no UIComponent, so callers must allow for that.
    return ui != nullptr ? ui->OtherRoot.Get() : nullptr;
}

void GuideViewPool::GiveBack(SceneObjectPoolContainer* pool, Platform::Node* object) {
    // The marker tells pooled objects from others: one without it is left alone, and one with
    // IsPooled set is not recycled twice.
    auto* marker = object != nullptr ? object->GetComponent<BehaviourPoolObject>() : nullptr;
    if (marker == nullptr || marker->IsPooled || pool == nullptr || pool->IsDisposed()) return;
    SceneObjectPoolContainerSystem::Recycle(*pool, object);
}

} // namespace Quarvel
