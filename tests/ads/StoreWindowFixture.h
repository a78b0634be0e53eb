#pragma once
// The booted game with the store's windows at hand: shown through the window manager, their rows
// and buttons, presses, and what flies to the currency bar.
#include "StoreFixture.h"

#include "ads/view/ESGemTradeAdItem.h"
#include "ads/view/ESPetrolTradeAdItem.h"
#include "ads/window/UIGetGem.h"
#include "ads/window/UIInGameStore.h"
#include "platform/Controls.h"
#include "platform/PointerRouter.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/widget/ESTextWithShadow.h"
#include "world/window/UIGetGasItem.h"

#include <string>

namespace AdsTest {

class StoreWindowFixture : public StoreFixture {
protected:
    template <class T>
    T* Show() {
        Quarvel::KivTask<Quarvel::UIWindow*> shown = Quarvel::UIComponentSystem::ShowWindow<T>(Quarvel::Ref<Quarvel::UIComponent>(Windows()));
        game.RunFrames(2);
        EXPECT_TRUE(shown.IsCompleted());
        return Window<T>();
    }
    template <class T>
    static T* Window() { return Quarvel::UIComponentSystem::GetWindow<T>(Windows()); }
    template <class T>
    static bool Visible() { return Quarvel::UIComponentSystem::IsWindowInVisible(Windows(), &T::StaticType()); }
    template <class T>
    static void Hide() { Quarvel::UIComponentSystem::HideWindow(Windows(), &T::StaticType()); }
    bool Press(Platform::Button* button) {
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return false;
        const Platform::PressResult result = game.Host().Pointers().Press(&button->GetNode());
        game.RunFrames(1);
        EXPECT_TRUE(result.Clicked()) << result.Describe();
        return result.Clicked();
    }
    static bool Shown(const Platform::Component* control) { return control != nullptr && control->GetNode().ActiveInHierarchy(); }
    static bool Shown(const Quarvel::UIViewComponent* view) { return view != nullptr && view->uiTransform && view->uiTransform->ActiveInHierarchy(); }

    // The store window, shown once, and its parts.
    static Quarvel::UIInGameStoreViewComponent& StoreView() { return *Quarvel::UIInGameStoreSystem::View(*Window<Quarvel::UIInGameStore>()); }
    static Quarvel::ESGemTradeAdItem& GemRow() { return *StoreView().ESGemTradeAdItem(); }
    static Quarvel::ESPetrolTradeAdItem& PetrolRow() { return *StoreView().ESPetrolTradeAdItem(); }
    static Quarvel::ESGemTradeAdItemViewComponent& GemView() { return *Quarvel::ESGemTradeAdItemSystem::View(GemRow()); }
    static Quarvel::ESPetrolTradeAdItemViewComponent& PetrolView() { return *Quarvel::ESPetrolTradeAdItemSystem::View(PetrolRow()); }
    static Quarvel::ESAdGetBtnViewComponent& ButtonOf(Quarvel::ESAdGetBtn* button) { return *Quarvel::ESAdGetBtnSystem::View(*button); }
    static std::string Label(Quarvel::ESAdGetBtn* button) {
        return Quarvel::ESTextWithShadowSystem::View(*ButtonOf(button).ESTextWithShadow())->E_TextText()->Text();
    }
    // The icons of a fly effect out of the pool (the fly layer is the Other root).
    static size_t Flying(const std::string& key) {
        size_t n = 0;
        for (Platform::Node* child : Windows().OtherRoot->Children()) {
            auto* marker = child->GetComponent<Quarvel::BehaviourPoolObject>();
            if (marker != nullptr && marker->Key == key && !marker->IsPooled) ++n;
        }
        return n;
    }
    // The next advert is watched to its end `frames` frames after it starts.
    void Watch(int frames = 1) { Platform::Adverts::Instance().ScriptNext(Platform::AdOutcome::Watched, frames); }
};

} // namespace AdsTest
