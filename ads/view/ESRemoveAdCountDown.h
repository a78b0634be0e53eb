#pragma once
// The store's remaining-time widget of a removal for days: shown while one runs, its time left
// written every frame while the store shows ("02D 23H 59M", under a day "23H 59M 59S").
#include "ads/AdComponent.h"
#include "ads/RemoveAdComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESRemoveAdCountDownViewComponent;

class ESRemoveAdCountDown final : public Entity, public IUpdate {
    KIV_ENTITY(ESRemoveAdCountDown)
public:
    using ViewComponent = ESRemoveAdCountDownViewComponent;
    Ref<RemoveAllAdsForDaysComponent> data;
    bool isShow = false;
    int64_t shownSeconds = -1;
};

#define ESRemoveAdCountDownViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_CDBgImage, "E_CDBg") \
    X(E, Platform::Image, E_RemoveAdIconImage, "E_RemoveAdIcon") \
    X(E, Platform::TextLabel, E_CDNumText, "E_CDNum")
class ESRemoveAdCountDownViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRemoveAdCountDownViewComponent)
    KIV_VIEW_ELEMENTS(ESRemoveAdCountDownViewComponent_ELEMENTS)
};

class ESRemoveAdCountDownSystem {
public:
    static ESRemoveAdCountDownViewComponent* View(ESRemoveAdCountDown& self) { return self.GetComponent<ESRemoveAdCountDownViewComponent>(); }
    static void RegisterUIEvent(ESRemoveAdCountDown&) {}
    static void ShowWindow(ESRemoveAdCountDown& self, Entity* context = nullptr);
    // Binds the client scene's removal for days; the widget shows exactly while it runs.
    static void Refresh(ESRemoveAdCountDown& self);
    static void RefreshTime(ESRemoveAdCountDown& self);
    static void HideWindow(ESRemoveAdCountDown& self) { self.isShow = false; }
};

class ESRemoveAdCountDownUpdateSystem final : public UpdateSystem<ESRemoveAdCountDown> {
protected:
    void Update(ESRemoveAdCountDown& self) override {
        if (self.isShow) ESRemoveAdCountDownSystem::RefreshTime(self);
    }
};

// A removal for days starting or ending shows or hides the widget of a store window made before.
class RemoveAdEventESRemoveAdCountDownRefresh final : public AEvent<RemoveAdEvent> {
protected:
    KivTask<> Run(EntityScene& scene, RemoveAdEvent e) override;
};
class EnableAdEventESRemoveAdCountDownRefresh final : public AEvent<EnableAdEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EnableAdEvent e) override;
};

} // namespace Quarvel
