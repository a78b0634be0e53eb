#pragma once
// The handlers of the start-up chain's events, one for each.
#include "core/AEvent.h"
#include "core/EventSystemEvents.h"
#include "core/KivTask.h"

namespace Quarvel {

// Runs the rest of the chain (LoginHelper::EnterGame) on the root scene.
class CodeLoadCompleteLoading final : public AEvent<CodeLoadCompleteEvent> {
protected:
    KivTask<> Run(EntityScene& scene, CodeLoadCompleteEvent a) override;
};

// The root scene's presentation services, and the save I/O's link to the save component.
class AfterCreateRootSceneAddComponent final : public AEvent<AfterCreateRootScene> {
protected:
    KivTask<> Run(EntityScene& scene, AfterCreateRootScene a) override;
};

// The client scene's pools, watchers and presentation services; waits for nothing.
class AfterCreateClientSceneAddComponent final : public AEvent<AfterCreateClientScene> {
protected:
    KivTask<> Run(EntityScene& scene, AfterCreateClientScene a) override;
};

// The current scene's loaders and the loading of its views.
class AfterCreateCurrentSceneAddComponent final : public AEvent<AfterCreateCurrentScene> {
protected:
    KivTask<> Run(EntityScene& scene, AfterCreateCurrentScene a) override;
};

// The first screen: time scale, windows, autosave, features, timers, frame rate, first-run gifts.
class SceneChangeFinishShowMain final : public AEvent<SceneChangeFinish> {
protected:
    KivTask<> Run(EntityScene& scene, SceneChangeFinish a) override;
};

} // namespace Quarvel
