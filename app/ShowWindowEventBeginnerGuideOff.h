#pragma once
// Scripted sessions that are not about the beginner guide run without it: with the variable
// VORLANE_BEGINNER_GUIDE set to "off", every waiting guide of the player counts as done at the
// first window's show, before the guide's triggers on the dynamic bus would start it; so does the
// dialog guide, which then has unlocked the quests. VORLANE_DIALOG_GUIDE=off ends only the dialog
// guide (sessions about the beginner guide alone).
#include "core/AEvent.h"
#include "ui/window/UIWindowEvents.h"

namespace Quarvel {
class TypeRegistry;
}

namespace Vorlane {

inline constexpr const char* BeginnerGuideVariable = "VORLANE_BEGINNER_GUIDE";
inline constexpr const char* DialogGuideVariable = "VORLANE_DIALOG_GUIDE";

class ShowWindowEventBeginnerGuideOff final : public Quarvel::AEvent<Quarvel::ShowWindowEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene& scene, Quarvel::ShowWindowEvent a) override;
};

// The variable says "off".
bool BeginnerGuideOff();
// Either variable says "off".
bool DialogGuideOff();
void RegisterBeginnerGuideOff(Quarvel::TypeRegistry& r);

} // namespace Vorlane
