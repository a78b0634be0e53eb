/*
 * Puts the shipped slot machine into a small pop-up window that tests can open in the running
 * game. RegisterTestTigerMachineWindow makes the window, its view and its event handler known
 * under one name and has to run before the game boots. When the window is set up, the handler's
 * RegisterUIEvent ties the Spin button to OnSpin, which finds the machine through the view and
 * starts a roll. The window entity keeps no state of its own; whether a roll is running is asked
 * of the machine.
 */
#pragma once
// A test window on the template tests/guides/data/ui/windows/UI_TestTigerMachine: the shipped
// slot machine as the result windows expand it, and a Spin button that rolls a race's normal spin.
#include "core/Entity.h"
#include "core/TypeRegistry.h"
#include "guides/TigerMachineHelper.h"
#include "guides/view/SlotMachine.h"
#include "platform/Controls.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIListenerHelper.h"
#include "ui/window/UIViewAttribute.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace guidestest {

class UITestTigerMachine final : public Quarvel::Entity {
    KIV_ENTITY(UITestTigerMachine)
};

// Each entry gives an element's type, its accessor and its path, which must match the template's
// nodes.
#define UITestTigerMachineViewComponent_ELEMENTS(X)                   \
    X(E, Platform::Button, E_SpinButton, "Panel/E_Spin")              \
    X(N, Platform::Node, EG_TigerMachineNode, "Panel/EG_TigerMachine")
class UITestTigerMachineViewComponent final : public Quarvel::UIViewComponent, public Quarvel::IAwake<>, public Quarvel::IDestroy {
    KIV_ENTITY(UITestTigerMachineViewComponent)
    KIV_VIEW_ELEMENTS(UITestTigerMachineViewComponent_ELEMENTS)
};

class UITestTigerMachineSystem {
public:
    static UITestTigerMachineViewComponent* View(UITestTigerMachine& self) { return self.GetComponent<UITestTigerMachineViewComponent>(); }
    // Gives null when the view, the node or the component on it is absent, so callers have to
    // check.
    static Quarvel::SlotMachine* Machine(UITestTigerMachine& self) {
        Platform::Node* node = View(self) == nullptr ? nullptr : View(self)->EG_TigerMachineNode();
        return node == nullptr ? nullptr : node->GetComponent<Quarvel::SlotMachine>();
    }
    static void RegisterUIEvent(UITestTigerMachine& self) {
        // Uses the view without a check, so the view component must already be on the window.
        Quarvel::UIListenerHelper::AddClick(View(self)->E_SpinButton(), self, &OnSpin);
    }
    static void OnSpin(UITestTigerMachine& self) {
        // Clicks during a spin are ignored, because a new roll would kill the running one. If the
        // draw gives no result, the machine lets each reel draw for itself.
        if (Quarvel::SlotMachine* machine = Machine(self); machine != nullptr && !machine->IsSpinning())
            machine->RollWithLuckyMatch(nullptr, Quarvel::TigerMachineHelper::GetTigerResult(false, false));
    }
};

class UITestTigerMachineEventHandler final
    : public Quarvel::UIWindowEventHandler<UITestTigerMachine, UITestTigerMachineViewComponent, Quarvel::UIWindowType::PopUp,
                                           &UITestTigerMachineSystem::RegisterUIEvent> {};

inline void RegisterTestTigerMachineWindow(Quarvel::TypeRegistry& r) {
    r.Entity<UITestTigerMachine>();
    Quarvel::RegisterWindowView<UITestTigerMachineViewComponent>(r, "UI_TestTigerMachine");
    r.Attribute<Quarvel::AUIEventAttribute, UITestTigerMachineEventHandler>(UITestTigerMachine::StaticType(), std::string("UI_TestTigerMachine"));
}

} // namespace guidestest
