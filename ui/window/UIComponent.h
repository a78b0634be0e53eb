#pragma once
// The window manager of the client scene. Windows are shown, hidden and closed by their window
// class (the class of the window's logic component); there is no window stack, and the windows
// of one layer draw in the order they were first instantiated.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIOrderedMap.h"
#include "ui/window/UIWindow.h"
#include "ui/window/UIWindowType.h"

#include <memory>
#include <string>

namespace Quarvel {

class UIComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIComponent)

public:
    using WindowKey = const EntityType*;

    UIOrderedMap<WindowKey, Ref<UIWindow>> allWindows;
    UIOrderedMap<WindowKey, Ref<UIWindow>> visibleWindowsDic;
    UIOrderedMap<WindowKey, std::string> windowIdPaths;
    UIOrderedMap<WindowKey, std::shared_ptr<IAUIEventHandler>> uiEventHandlers;

    Platform::Handle<Platform::Node> UnderRoot;
    Platform::Handle<Platform::Node> NormalRoot;
    Platform::Handle<Platform::Node> PopUpRoot;
    Platform::Handle<Platform::Node> FixedRoot;
    Platform::Handle<Platform::Node> OtherRoot;
};

class UIComponentSystem {
public:
    using WindowKey = UIComponent::WindowKey;

    // Shows the window and yields its record. An unregistered class faults the task with
    // "window not registered: X". A request made while the window loads or shows awaits that
    // show; with another context one more show step runs after it with the latest context.
    static KivTask<UIWindow*> ShowWindow(Ref<UIComponent> self, WindowKey windowId, Ref<Entity> contextData = nullptr,
                                         bool useAssetCatalog = false);
    template <class T>
    static KivTask<UIWindow*> ShowWindow(Ref<UIComponent> self, Ref<Entity> contextData = nullptr) {
        return ShowWindow(std::move(self), &T::StaticType(), std::move(contextData), false);
    }
    static KivTask<> ShowWindowVoid(Ref<UIComponent> self, WindowKey windowId, Ref<Entity> contextData);
    // A hide issued while the window shows is applied when the show ends.
    static void HideWindow(UIComponent& self, WindowKey windowId);
    static void CloseWindow(UIComponent& self, WindowKey windowId);
    static void UnloadWindow(UIComponent& self, WindowKey windowId);
    static void UnloadAsset(UIComponent& self, UIWindow& window);
    static void HideAllWindow(UIComponent& self);

    static UIWindow* GetWindow(const UIComponent& self, WindowKey windowId);
    template <class T>
    static T* GetWindow(const UIComponent& self) {
        UIWindow* window = GetWindow(self, &T::StaticType());
        return window == nullptr ? nullptr : window->GetComponent<T>();
    }
    static bool IsWindowInVisible(const UIComponent& self, WindowKey windowId);
    static bool HasWindowInVisible(const UIComponent& self);
    static IAUIEventHandler* GetUIEventHandler(const UIComponent& self, WindowKey windowId);
    // Throws std::out_of_range naming "windowType" for a value that is no layer.
    static Platform::Node* GetTargetRoot(const UIComponent& self, UIWindowType windowType);
    static void SetRoot(UIWindow& window, Platform::Node* root);
    static KivTask<> LoadWindowObject(Ref<UIComponent> self, Ref<UIWindow> window, bool useAssetCatalog);
    static KivTask<> RealShowWindow(Ref<UIComponent> self, Ref<UIWindow> window, Ref<Entity> contextData);

    // The handlers of every class marked with AUIEventAttribute; the layer roots of the entry object.
    static void Init(UIComponent& self);

    class UIComponentAwakeSystem final : public AwakeSystem<UIComponent> {
    protected:
        void Awake(UIComponent& self) override;
    };
    class UIComponentDestroySystem final : public DestroySystem<UIComponent> {
    protected:
        void Destroy(UIComponent& self) override;
    };

private:
    static KivTask<> RunShowSteps(Ref<UIComponent> self, Ref<UIWindow> window, Ref<Entity> contextData);
    static KivTask<> JoinShow(Ref<UIWindow> window, Ref<Entity> contextData);
    static void EndShow(UIComponent& self, UIWindow& window, std::exception_ptr failure);
    static void PublishShown(UIComponent& self, UIWindow& window);
    static void PublishHidden(UIComponent& self, UIWindow& window);
    static IAUIEventHandler& RequireHandler(const UIComponent& self, const UIWindow& window);
};

} // namespace Quarvel
