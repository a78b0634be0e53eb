#pragma once
// What the small widgets share: showing their root, replacing a button's click listeners, the
// button sound, and the event registration and show that most widgets have without using them.
#include "core/KivTask.h"
#include "platform/Controls.h"
#include "ui/window/UIViewComponent.h"

#include <functional>
#include <string>

namespace Quarvel {

class ESWidgetHelper {
public:
    using Callback = std::function<void()>;
    using ToggleCallback = std::function<void(bool)>;
    static void SetRootActive(UIViewComponent* view, bool active) {
        if (view != nullptr && view->uiTransform) view->uiTransform->SetActive(active);
    }
    static void ReplaceListener(Platform::Button* button, Callback callback) {
        if (button == nullptr) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(callback));
    }
    static void AddListener(Platform::Button* button, Callback callback) {
        if (button != nullptr) button->onClick.AddListener(std::move(callback));
    }
    // The abbreviated amount of the cost texts.
    static std::string CostAmount(double cost);
    // Hosts refresh their cost texts on every money change: true, and `shown` updated, only for a
    // new cost, which is then formatted and written.
    static bool CostChanged(double& shown, double cost) {
        if (shown == cost) return false;
        shown = cost;
        return true;
    }
    // The window type of a UIWindow context; anything else leaves `windowId` as it was.
    static void KeepWindowId(const Entity* context, const EntityType*& windowId);
    // Hides that window through the window manager of the widget's scene.
    static void HideWindow(const Entity& widget, const EntityType* windowId);
    // The button sound of the audio table, started without waiting; nothing without a player.
    static void PlayButtonSound();
    static KivTask<> Done();
};

// A widget's event registration and show when it has nothing to do in them.
#define KIV_WIDGET_IDLE_REGISTER(W) \
    static void RegisterUIEvent(W&) {}
#define KIV_WIDGET_IDLE_SHOW(W) \
    static KivTask<> ShowWindowAsync(W&, Entity*) { return ESWidgetHelper::Done(); }
#define KIV_WIDGET_IDLE_EVENTS(W) KIV_WIDGET_IDLE_REGISTER(W) KIV_WIDGET_IDLE_SHOW(W)

} // namespace Quarvel
