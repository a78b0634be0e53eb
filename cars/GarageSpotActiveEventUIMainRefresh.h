#pragma once
// The garage opened: the main screen's garage button shows it.
#include "cars/GarageSpotComponent.h"
#include "core/AEvent.h"
#include "world/window/UIMain.h"

namespace Quarvel {

class GarageSpotActiveEventUIMainRefresh final : public AEvent<GarageSpotActiveEvent> {
protected:
    KivTask<> Run(EntityScene& scene, GarageSpotActiveEvent) override {
        if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshGarageBtn(*main);
        co_return;
    }
};

} // namespace Quarvel
