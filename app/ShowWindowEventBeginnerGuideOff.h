#pragma once
// Scripted sessions that are not about the beginner guide run without it: with the variable
// VORLANE_BEGINNER_GUIDE set to "off", every waiting guide of the player counts as done at the
// first window's show, before the guide's triggers on the dynamic bus would start it.
#include "core/AEvent.h"
#include "ui/window/UIWindowEvents.h"

namespace Quarvel {
class TypeRegistry;
}

namespace Vorlane {

inline constexpr const char* BeginnerGuideVariable = "VORLANE_BEGINNER_GUIDE";

class ShowWindowEventBeginnerGuideOff final : public Quarvel::AEvent<Quarvel::ShowWindowEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene& scene, Quarvel::ShowWindowEvent a) override;
};

// The variable says "off".
bool BeginnerGuideOff();
void RegisterBeginnerGuideOff(Quarvel::TypeRegistry& r);

} // namespace Vorlane
