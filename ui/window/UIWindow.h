#pragma once
// The window manager's record of one window class: its instantiated template, its layer and
// where it is in its life. The window's logic component hangs on it, so disposing the record
// disposes the window's entities.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "ui/window/UIWindowType.h"

#include <vector>

namespace Quarvel {

class UIWindow final : public Entity {
    KIV_ENTITY(UIWindow)

public:
    const EntityType* WindowId = nullptr;
    Platform::Handle<Platform::Node> UISceneObject;
    UIWindowType WindowType = UIWindowType::Normal;
    bool IsLoading = false;
    // Set by a handler whose player times taps: a front end runs no frames of its own between
    // typed commands while the window is visible.
    bool timeRunsOnlyWithCommands = false;

    // A show is running (loading or awaiting the handler's show); later requests join it.
    bool isShowing = false;
    // A request that joined a running show with another context: one more show step runs.
    bool hasPendingShow = false;
    Ref<Entity> pendingContext;
    // The context of the show step that runs now.
    Ref<Entity> showingContext;
    // A hide issued during a show, applied when the show ends.
    bool pendingHide = false;
    // The requests that joined the running show.
    std::vector<KivTaskCompleter<>> showWaiters;

    Platform::Node* UITransform() const { return UISceneObject.Get(); }
    bool IsLoad() const { return static_cast<bool>(UISceneObject); }
};

} // namespace Quarvel
