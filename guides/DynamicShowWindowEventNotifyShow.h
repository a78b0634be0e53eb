#pragma once
// While the rating prompt is pending, each showing of the merge window with the gate open posts
// a Wait_RateShow notice on the client scene's wait place. Nothing waits on it.
#include "core/DynamicEvent.h"
#include "guides/RateComponent.h"
#include "ui/window/UIWindowEvents.h"

namespace Quarvel {

class DynamicShowWindowEventNotifyShow final : public ADynamicEvent<RateComponent, ShowWindowEvent> {
protected:
    KivTask<> Run(RateComponent& self, ShowWindowEvent a) override;
};

} // namespace Quarvel
