/*
 * Narrows window showings down to the merge window with the rate component active, then posts the
 * notice if the client scene has a wait object.
 */
#include "guides/DynamicShowWindowEventNotifyShow.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/ObjectWait.h"
#include "merge/window/UIMerge.h"

namespace Quarvel {

KivTask<> DynamicShowWindowEventNotifyShow::Run(RateComponent& self, ShowWindowEvent a) {
    // The reference is tested first because the next test reads through it.
    if (!a.data || a.data->WindowId != &UIMerge::StaticType() || !RateComponentSystem::IsActivate(self)) co_return;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    auto* wait = client != nullptr ? client->GetComponent<ObjectWait>() : nullptr;
    if (wait != nullptr) ObjectWaitSystem::Notify(*wait, Wait_RateShow{});
}

} // namespace Quarvel
