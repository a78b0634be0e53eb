#pragma once
// The world view and the income label follow the world's show, hide, income and tap events.
#include "core/AEvent.h"
#include "platform/Math.h"
#include "ui/window/TouchEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class HideWorldEventWorldViewHide final : public AEvent<HideWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideWorldEvent a) override;
};
class HideWorldEventIdleIncomeRefresh final : public AEvent<HideWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideWorldEvent a) override;
};
class ShowWorldEventSetIdleIncomeUnit final : public AEvent<ShowWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorldEvent a) override;
};
class IdleAddIncomeEventCreatIncomeText final : public AEvent<IdleAddIncomeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleAddIncomeEvent a) override;
};

// The tap's presentation: the drift view starts on a tap and runs down when the taps run out.
class IdleOnTapEventRefreshUnitAnimSpeed final : public AEvent<IdleOnTapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleOnTapEvent a) override;
};
class IdleTapFinishEventRefreshUnitAnimSpeed final : public AEvent<IdleTapFinishEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleTapFinishEvent a) override;
};
class TouchFingerDownEventSaveClickPosition final : public AEvent<TouchFingerDownEvent> {
public:
    // The last finger-down in the UI camera's world.
    inline static Platform::Vec3 clickPosition{};

protected:
    KivTask<> Run(EntityScene& scene, TouchFingerDownEvent a) override;
};
// The click effect plays under the merge window's root; without that window there is none.
class IdleOnTapEventShowClickVfx final : public AEvent<IdleOnTapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleOnTapEvent a) override;
};

} // namespace Quarvel
