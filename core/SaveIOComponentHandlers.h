#pragma once
// What triggers a save besides start-up and quit: the 60-second autosave timer, losing focus and
// pausing the application.
#include "core/AEvent.h"
#include "core/ATimer.h"
#include "core/EventSystemEvents.h"
#include "core/KivTask.h"
#include "core/SaveIOComponent.h"

namespace Quarvel {

// The autosave timer (TimerInvokeType::SaveFile); its argument is the save I/O component.
class SaveFileTimer final : public ATimer<SaveIOComponent> {
protected:
    void Run(SaveIOComponent* self) override;
};

// Losing focus saves at once; regaining it writes nothing.
class AppFocusEventSave final : public AEvent<AppFocusEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AppFocusEvent a) override;
};

// Pausing saves at once; resuming writes nothing.
class AppPauseEventSave final : public AEvent<AppPauseEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AppPauseEvent a) override;
};

} // namespace Quarvel
