#pragma once
// The workshop opened: the main screen's garage button shows it.
#include "cars/WorkShopEvents.h"
#include "core/AEvent.h"
#include "world/window/UIMain.h"

namespace Quarvel {

class WorkShopFeatureActiveEventUIMainRefresh final : public AEvent<WorkShopFeatureActiveEvent> {
protected:
    KivTask<> Run(EntityScene& scene, WorkShopFeatureActiveEvent) override {
        if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshGarageBtn(*main);
        co_return;
    }
};

} // namespace Quarvel
