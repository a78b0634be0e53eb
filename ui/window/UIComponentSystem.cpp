/*
 * Runs the life of UI windows, keyed by window class: loading, showing, hiding and unloading, with
 * the window's registered handler called along the way. Init comes first, because it fills the
 * handler and path tables that later lookups use. allWindows holds a record from the start of its
 * load until its unload, while visibleWindowsDic holds windows whose show step has finished. Shows
 * suspend, so calls arriving meanwhile leave a pending context, a pending hide or a waiter on the
 * record, and RunShowSteps and EndShow act on them. The load and show steps check IsDisposed after
 * their awaits, since a window can be closed in between.
 */
#include "ui/window/UIComponent.h"

#include "core/DynamicEventSystem.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "core/StringFormat.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/window/UIWindowEvents.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

EntityScene& ClientScene(const UIComponent& self) { return EntitySceneHelper::RequireDomainScene(self, "UIComponent"); }

// Accepts a null key, because the error messages built with it report failed lookups.
std::string Name(UIComponentSystem::WindowKey windowId) { return windowId == nullptr ? std::string("(none)") : windowId->Name; }

#ifndef NDEBUG
// "UIMerge" -> "UI_Merge".
std::string ExpectedKey(const std::string& className) {
    std::string_view rest = className;
    // Only a leading "UI" is dropped, so a class named "Shop" gives "UI_Shop".
    if (rest.starts_with("UI")) rest.remove_prefix(2);
    return "UI_" + std::string(rest);
}
#endif

} // namespace

// Rebuilds both tables from the classes that carry AUIEventAttribute, one handler per attribute. A
// class that is no handler, or a second entry for the same window class, throws and ends the
// setup.
void UIComponentSystem::Init(UIComponent& self) {
    self.uiEventHandlers.Clear();
    self.windowIdPaths.Clear();
    if (EntityEventSystem* events = EntityEventSystem::Instance()) {
        for (const ClassInfo* info : events->GetTypes<AUIEventAttribute>()) {
            info->ForEachAttribute<AUIEventAttribute>([&](const AUIEventAttribute& attribute) {
                std::unique_ptr<IAUIEventHandler> handler = info->CreateAs<IAUIEventHandler>();
                if (!handler) throw std::runtime_error("invalid cast: " + info->FullName + " is not an IAUIEventHandler");
#ifndef NDEBUG
                // Debug builds hold each path to the naming rule, so a mistyped key fails at
                // startup and not at the window's first show.
                if (attribute.WindowPath != ExpectedKey(attribute.WindowID->Name))
                    throw std::logic_error("window key " + attribute.WindowPath + " of " + attribute.WindowID->Name + " is not " +
                                           ExpectedKey(attribute.WindowID->Name));
#endif
                if (!self.uiEventHandlers.TryAdd(attribute.WindowID, std::shared_ptr<IAUIEventHandler>(std::move(handler))))
                    throw std::invalid_argument("window class registered twice: " + attribute.WindowID->Name);
                self.windowIdPaths.TryAdd(attribute.WindowID, attribute.WindowPath);
            });
        }
    }
    if (Global* global = Global::Instance()) {
        self.UnderRoot = global->uiUnderRoot;
        self.NormalRoot = global->uiNormalRoot;
        self.PopUpRoot = global->uiPopupRoot;
        self.FixedRoot = global->uiFixedRoot;
        self.OtherRoot = global->uiOtherRoot;
    }
}

void UIComponentSystem::UIComponentAwakeSystem::Awake(UIComponent& self) {
    self.AddComponent<AssetCatalogComponent>();
    Init(self);
}

// Each window is unloaded inside its own CatchAndLog, so one that throws does not keep the rest
// from releasing their instances. The handler table is cleared only afterwards, because
// UnloadAsset looks up BeforeUnload's handler in it.
void UIComponentSystem::UIComponentDestroySystem::Destroy(UIComponent& self) {
    for (const auto& [id, window] : self.allWindows) {
        UIWindow* w = window.get();
        CatchAndLog([&] { UnloadAsset(self, *w); });
    }
    self.allWindows.Clear();
    self.visibleWindowsDic.Clear();
    self.uiEventHandlers.Clear();
    self.windowIdPaths.Clear();
}

// Returns the record whether the window is shown, hidden or still loading, so a non-null result
// does not mean it is visible.
UIWindow* UIComponentSystem::GetWindow(const UIComponent& self, WindowKey windowId) {
    const Ref<UIWindow>* window = self.allWindows.Find(windowId);
    return window == nullptr ? nullptr : window->get();
}

// True means the window is visible: RealShowWindow adds the entry once the handler's show has
// completed.
bool UIComponentSystem::IsWindowInVisible(const UIComponent& self, WindowKey windowId) { return self.visibleWindowsDic.Contains(windowId); }

bool UIComponentSystem::HasWindowInVisible(const UIComponent& self) { return !self.visibleWindowsDic.Empty(); }

IAUIEventHandler* UIComponentSystem::GetUIEventHandler(const UIComponent& self, WindowKey windowId) {
    const std::shared_ptr<IAUIEventHandler>* handler = self.uiEventHandlers.Find(windowId);
    return handler == nullptr ? nullptr : handler->get();
}

// The throwing counterpart of GetUIEventHandler, for the load and show steps, which cannot go on
// without a handler. Hiding and unloading use the nullable lookup and skip the callback.
IAUIEventHandler& UIComponentSystem::RequireHandler(const UIComponent& self, const UIWindow& window) {
    IAUIEventHandler* handler = GetUIEventHandler(self, window.WindowId);
    if (handler == nullptr) throw std::invalid_argument("window not registered: " + Name(window.WindowId));
    return *handler;
}

Platform::Node* UIComponentSystem::GetTargetRoot(const UIComponent& self, UIWindowType windowType) {
    switch (windowType) {
    case UIWindowType::Under: return self.UnderRoot.Get();
    case UIWindowType::Normal: return self.NormalRoot.Get();
    case UIWindowType::Fixed: return self.FixedRoot.Get();
    case UIWindowType::PopUp: return self.PopUpRoot.Get();
    case UIWindowType::Other: return self.OtherRoot.Get();
    }
    throw std::out_of_range("windowType: " + std::to_string(static_cast<int32_t>(windowType)) + " is no window layer");
}

// With a null root the window keeps the parent and scale it was instantiated with.
void UIComponentSystem::SetRoot(UIWindow& window, Platform::Node* root) {
    Platform::Node* transform = window.UITransform();
    if (transform == nullptr || root == nullptr) return;
    transform->SetParent(root, false);
    transform->SetLocalScale({1, 1, 1});
}

// Yields the window once its show has ended. A show already running is joined, a visible window is
// returned as it is, a hidden one only reruns the show steps, and an unknown one is loaded first.
KivTask<UIWindow*> UIComponentSystem::ShowWindow(Ref<UIComponent> self, WindowKey windowId, Ref<Entity> contextData, bool useAssetCatalog) {
    UIWindow* found = GetWindow(*self, windowId);
    // Tested before visibility, because a window can be visible and still showing when a joined
    // call has asked for another pass.
    if (found != nullptr && found->isShowing) {
        Ref<UIWindow> running(found);
        co_await JoinShow(running, std::move(contextData));
        co_return running.get();
    }
    // Nothing is refreshed here: contextData is ignored for a window that is already visible.
    if (IsWindowInVisible(*self, windowId)) co_return found;
    Ref<UIWindow> window(found);
    if (window == nullptr) {
        // Checked before the child is created, so an unregistered class leaves no record behind.
        if (!self->windowIdPaths.Contains(windowId)) throw std::invalid_argument("window not registered: " + Name(windowId));
        window = Ref<UIWindow>(self->AddChild<UIWindow>());
        window->WindowId = windowId;
        // The record, isShowing and showingContext are set before the first await. A second call
        // during the load therefore finds the record and joins it, where it would otherwise load
        // another copy.
        self->allWindows.TryAdd(windowId, window);
        window->isShowing = true;
        window->showingContext = contextData;
        std::exception_ptr failure;
        try {
            co_await LoadWindowObject(self, window, useAssetCatalog);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Nothing of the failed load stays behind: the next show loads afresh. The quit
            // leaves that to the teardown: no window step runs once it has begun.
            if (!KivQuit::IsCancelled(failure)) CatchAndLog([&] { UnloadWindow(*self, windowId); });
            // Joined callers receive the same exception that is then rethrown to the first caller.
            EndShow(*self, *window, failure);
            std::rethrow_exception(failure);
        }
    }
    window->isShowing = true;
    co_await RunShowSteps(self, window, std::move(contextData));
    co_return window.get();
}

// For callers that need no window back; it always passes false for useAssetCatalog.
KivTask<> UIComponentSystem::ShowWindowVoid(Ref<UIComponent> self, WindowKey windowId, Ref<Entity> contextData) {
    co_await ShowWindow(std::move(self), windowId, std::move(contextData), false);
}

// Waits for the running show to end. The same context needs no further pass, but a different one
// is stored for RunShowSteps.
KivTask<> UIComponentSystem::JoinShow(Ref<UIWindow> window, Ref<Entity> contextData) {
    // Once a pass is pending, even the running context must replace it, so that the latest request
    // wins: with A running, a join with B and then one with A leaves A pending, not B.
    if (window->hasPendingShow || contextData.get() != window->showingContext.get()) {
        window->hasPendingShow = true;
        window->pendingContext = std::move(contextData);
    }
    // A show asked for after a hide wins over it.
    window->pendingHide = false;
    KivTask<> joined = KivTask<>::Create(true);
    window->showWaiters.push_back(joined.Completer());
    co_await std::move(joined);
}

// Repeats the show while joined calls have left a new context. If A is running and B, then C,
// join, the passes are A and C; B is never shown, and the shown event goes out twice.
KivTask<> UIComponentSystem::RunShowSteps(Ref<UIComponent> self, Ref<UIWindow> window, Ref<Entity> contextData) {
    std::exception_ptr failure;
    while (!window->IsDisposed()) {
        window->showingContext = contextData;
        try {
            co_await RealShowWindow(self, window, contextData);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure || window->IsDisposed()) break;
        PublishShown(*self, *window);
        if (!window->hasPendingShow) break;
        window->hasPendingShow = false;
        contextData = std::move(window->pendingContext);
    }
    // A failed first pass leaves the root active but not listed as visible, so it is switched off
    // again. If an earlier pass succeeded, the window stays up.
    if (failure && !window->IsDisposed() && !IsWindowInVisible(*self, window->WindowId) && window->UISceneObject)
        window->UISceneObject->SetActive(false);
    EndShow(*self, *window, failure);
    if (failure) std::rethrow_exception(failure);
}

// Closes a show, successful or not: it resets the record, carries out a deferred hide and then
// wakes the joined callers.
void UIComponentSystem::EndShow(UIComponent& self, UIWindow& window, std::exception_ptr failure) {
    Ref<UIWindow> held(&window);
    window.isShowing = false;
    window.hasPendingShow = false;
    window.pendingContext = nullptr;
    window.showingContext = nullptr;
    bool hide = window.pendingHide;
    window.pendingHide = false;
    // isShowing must already be false here, or HideWindow would merely set pendingHide again.
    // After a failure the hide is dropped.
    if (hide && !failure && !window.IsDisposed()) HideWindow(self, window.WindowId);
    if (window.showWaiters.empty()) return;
    std::vector<KivTaskCompleter<>> waiters;
    // The list is detached first, so a woken caller that starts and joins a new show adds to a
    // fresh list, not to the one being walked.
    waiters.swap(window.showWaiters);
    for (KivTaskCompleter<>& waiter : waiters) {
        if (failure)
            waiter.SetException(failure);
        else
            waiter.SetResult();
    }
}

KivTask<> UIComponentSystem::LoadWindowObject(Ref<UIComponent> self, Ref<UIWindow> window, bool useAssetCatalog) {
    const std::string* key = self->windowIdPaths.Find(window->WindowId);
    if (key == nullptr) {
        LogPrinter::Error(StringFormat::Format("{0} is not Exist!", {Name(window->WindowId)}));
        co_return;
    }
    window->IsLoading = true;
    KivTask<Platform::Node*> made = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(&ClientScene(*self)), *key, nullptr, useAssetCatalog);
    Platform::Node* instance = co_await std::move(made);
    if (window->IsDisposed()) {
        // Closed while its copy loaded: the unload found nothing to release, so the copy goes here.
        AssetManagementHelper::ReleaseInstance(ClientScene(*self), instance);
        co_return;
    }
    // Stored before the handler steps, so that if one of them throws, UnloadWindow finds the
    // instance and releases it.
    window->UISceneObject = instance;
    IAUIEventHandler& handler = RequireHandler(*self, *window);
    // Runs before the root is chosen, because GetTargetRoot reads the window's WindowType.
    handler.OnInitWindowData(*window);
    SetRoot(*window, GetTargetRoot(*self, window->WindowType));
    // Puts a newly loaded window last in its layer; RealShowWindow does not repeat this for a
    // hidden window shown again.
    if (Platform::Node* transform = window->UITransform()) transform->SetAsLastSibling();
    co_await handler.OnInitComponentAsync(window);
    if (window->IsDisposed()) co_return;
    handler.OnRegisterUIEvent(*window);
    window->IsLoading = false;
}

KivTask<> UIComponentSystem::RealShowWindow(Ref<UIComponent> self, Ref<UIWindow> window, Ref<Entity> contextData) {
    if (Platform::Node* transform = window->UITransform()) transform->SetActive(true);
    co_await RequireHandler(*self, *window).OnShowWindowAsync(window, std::move(contextData));
    if (window->IsDisposed()) co_return;
    // Set overwrites, since a further pass of the same show writes the same key again.
    self->visibleWindowsDic.Set(window->WindowId, window);
}

// Hides at once, or leaves the hide to EndShow while a show is running. A window that is not
// visible is left alone.
void UIComponentSystem::HideWindow(UIComponent& self, WindowKey windowId) {
    if (UIWindow* record = GetWindow(self, windowId); record != nullptr && record->isShowing) {
        record->pendingHide = true;
        return;
    }
    const Ref<UIWindow>* visible = self.visibleWindowsDic.Find(windowId);
    if (visible == nullptr) return;
    // A copy, because Remove below drops the entry that visible points to.
    Ref<UIWindow> window = *visible;
    if (window == nullptr || window->IsDisposed()) {
        self.visibleWindowsDic.Remove(windowId);
        return;
    }
    if (Platform::Node* transform = window->UITransform()) transform->SetActive(false);
    if (IAUIEventHandler* handler = GetUIEventHandler(self, windowId)) handler->OnHideWindow(*window);
    // OnHideWindow still sees the window listed as visible, whereas subscribers to the hidden
    // event no longer do.
    self.visibleWindowsDic.Remove(windowId);
    PublishHidden(self, *window);
}

// During a show the hide is only noted, but the unload goes ahead and disposes the window; the
// show steps notice this at their next check and stop.
void UIComponentSystem::CloseWindow(UIComponent& self, WindowKey windowId) {
    HideWindow(self, windowId);
    UnloadWindow(self, windowId);
}

void UIComponentSystem::UnloadWindow(UIComponent& self, WindowKey windowId) {
    const Ref<UIWindow>* record = self.allWindows.Find(windowId);
    if (record == nullptr) return;
    // Keeps hold of the window after its entry leaves the table, so that it can be disposed last.
    Ref<UIWindow> window = *record;
    UnloadAsset(self, *window);
    self.allWindows.Remove(windowId);
    self.visibleWindowsDic.Remove(windowId);
    window->Dispose();
}

void UIComponentSystem::UnloadAsset(UIComponent& self, UIWindow& window) {
    // Called even when no instance has been loaded, so a handler's BeforeUnload must cope with a
    // window without nodes.
    if (IAUIEventHandler* handler = GetUIEventHandler(self, window.WindowId)) handler->BeforeUnload(window);
    if (!window.IsLoad()) return;
    AssetManagementHelper::ReleaseInstance(ClientScene(self), window.UITransform());
    window.UISceneObject.Reset();
}

// Windows in the middle of a show are covered too: they get a pending hide.
void UIComponentSystem::HideAllWindow(UIComponent& self) {
    for (WindowKey id : self.allWindows.Keys()) HideWindow(self, id);
}

void UIComponentSystem::PublishShown(UIComponent& self, UIWindow& window) {
    EntityScene& scene = ClientScene(self);
    if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Publish(scene, ShowWindowEvent{Ref<UIWindow>(&window)});
    if (DynamicEventSystem* dynamic = DynamicEventSystem::Instance()) dynamic->Publish(scene, ShowWindowEvent{Ref<UIWindow>(&window)});
}

void UIComponentSystem::PublishHidden(UIComponent& self, UIWindow& window) {
    EntityScene& scene = ClientScene(self);
    if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Publish(scene, HideWindowEvent{Ref<UIWindow>(&window)});
    if (DynamicEventSystem* dynamic = DynamicEventSystem::Instance()) dynamic->Publish(scene, HideWindowEvent{Ref<UIWindow>(&window)});
}

} // namespace Quarvel
