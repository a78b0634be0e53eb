#pragma once
// The main screen's way into the lucky turntable: shown while the turntable is unlocked with
// spins left today, with a guide finger until the player first opens the wheel.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESSlewingBtnViewComponent;

// Made by the main screen on its node; the view comes with it.
class ESSlewingBtn final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESSlewingBtn)

public:
    using ViewComponent = ESSlewingBtnViewComponent;
    Platform::Handle<Platform::Node> uiTransform; // the main screen's node, the view's root
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    bool wheelErrorLogged = false; // a wheel without its row is told once
};

#define ESSlewingBtnViewComponent_ELEMENTS(X)                                   \
    X(E, Platform::Button, E_SlewingButtonButton, "E_SlewingButton")            \
    X(E, Platform::Image, E_SlewingButtonImage, "E_SlewingButton")              \
    X(E, Platform::Image, E_RedDotImage, "E_SlewingButton/E_RedDot")            \
    X(EG, Platform::RectTransform, EG_Guild, "EG_Guild")
class ESSlewingBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSlewingBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESSlewingBtnViewComponent_ELEMENTS)
};

class ESSlewingBtnSystem {
public:
    static ESSlewingBtnViewComponent* View(ESSlewingBtn& self) { return self.GetComponent<ESSlewingBtnViewComponent>(); }
    static void RegisterUIEvent(ESSlewingBtn& self);
    static void OnOpenLuckyTurntable(ESSlewingBtn& self);
    // The finger while the wheel was never opened and the turntable is unlocked.
    static KivTask<> RefreshGuide(Ref<ESSlewingBtn> self);
    // A wheel id without its row keeps the button hidden, with one error.
    static void SetActive(ESSlewingBtn& self, bool active);
    static void Refresh(ESSlewingBtn& self);
    static void ShowWindow(ESSlewingBtn&, Entity*) {}

    class ESSlewingBtnAwakeSystem final : public AwakeSystem<ESSlewingBtn, Platform::Node*> {
    protected:
        void Awake(ESSlewingBtn& self, Platform::Node* node) override {
            self.uiTransform = node;
            self.AddComponent<ESSlewingBtnViewComponent>(node);
        }
    };
};

} // namespace Quarvel
