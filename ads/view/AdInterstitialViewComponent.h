#pragma once
// Decides when the tip, the rest break and the interstitial appear: a due interstitial waits for
// every window outside the filter list to close, then the tip counts down and the rest window opens.
#include "ads/AdComponent.h"
#include "ads/AdInterstitialComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "ui/window/TouchEvents.h"
#include "ui/window/UIWindowEvents.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class AdInterstitialViewComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AdInterstitialViewComponent)
    KIV_COMPONENT_OF(AdComponent)

public:
    bool prepareToShow = false;
    std::vector<const EntityType*> openedOtherUIList; // blocking windows now open, each once
    std::vector<const EntityType*> filterUIList;      // windows that never block
    bool isCountering = false;
    int32_t uiTipDuration = 0; // ms
    // When the latest release wait ends (unscaled ms); windows hidden in one frame share that wait.
    int64_t releaseDue = -1;
};

class AdInterstitialViewComponentSystem {
public:
    static constexpr int64_t ReleaseWaitMilliseconds = 2000;

    static void AddOpenedUI(AdInterstitialViewComponent& self, const EntityType* windowId);
    // Forgets the window; with interstitials enabled, 2000 ms of unscaled time later RealShow.
    static KivTask<> RemoveOpenedUI(Ref<AdInterstitialViewComponent> self, const EntityType* windowId);
    static bool CheckHasOpenUI(const AdInterstitialViewComponent& self) { return !self.openedOtherUIList.empty(); }
    // The tip sequence: the tip counts down, then the rest window opens when nothing blocks it.
    static KivTask<> Show(Ref<AdInterstitialViewComponent> self);
    // Opens the rest window when nothing blocks it and an interstitial is due.
    static void RealShow(AdInterstitialViewComponent& self);
    // Shows a ready interstitial; with none, the game goes on and the count-down starts in full.
    static void RealShowInterstitial(AdInterstitialViewComponent& self);
    static void SetShow(AdInterstitialViewComponent& self) { self.prepareToShow = true; }
    static void AddFilterUI(AdInterstitialViewComponent& self, const EntityType* windowId);
    static bool IsFiltered(const AdInterstitialViewComponent& self, const EntityType* windowId);
    // The view of AdComponent::Instance, or null.
    static AdInterstitialViewComponent* Current();

    class AdInterstitialViewComponentAwakeSystem final : public AwakeSystem<AdInterstitialViewComponent> {
    protected:
        void Awake(AdInterstitialViewComponent& self) override;
    };
    class AdInterstitialViewComponentDestroySystem final : public DestroySystem<AdInterstitialViewComponent> {
    protected:
        void Destroy(AdInterstitialViewComponent& self) override;
    };
};

class AdInterstitialShowEventRefresh final : public AEvent<AdInterstitialShowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AdInterstitialShowEvent e) override;
};
class AdInterstitialCounterMaxShowEventRefresh final : public AEvent<AdInterstitialCounterMaxShowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AdInterstitialCounterMaxShowEvent e) override;
};
class ShowWindowEventEventAdInterstitialShow final : public AEvent<ShowWindowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWindowEvent e) override;
};
class HideWindowEventAdInterstitialShow final : public AEvent<HideWindowEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideWindowEvent e) override;
};
class TouchFingerDownEventAdInterstitialRefresh final : public AEvent<TouchFingerDownEvent> {
protected:
    KivTask<> Run(EntityScene& scene, TouchFingerDownEvent e) override;
};
class RemoveAdEventAdInterStop final : public AEvent<RemoveAdEvent> {
protected:
    KivTask<> Run(EntityScene& scene, RemoveAdEvent e) override;
};
class EnableAdEventAdInterStart final : public AEvent<EnableAdEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EnableAdEvent e) override;
};

} // namespace Quarvel
