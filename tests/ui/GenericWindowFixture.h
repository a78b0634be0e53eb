#pragma once
// The booted game after its start-up, with the generic windows shown through its window manager
// and pressed through the pointer router.
#include "WidgetFixture.h"

#include "core/KivTask.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/Host.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/window/UIComponent.h"

#include <cstddef>

namespace uitest {

class GenericWindowTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
        ASSERT_TRUE(game.Finished());
        game.RunFrames(2);
    }
    Quarvel::UIComponent& UI() { return *Client()->GetComponent<Quarvel::UIComponent>(); }
    // Shows the window and runs frames until it is shown.
    template <class W>
    W* Show() {
        Quarvel::KivTask<Quarvel::UIWindow*> shown = Quarvel::UIComponentSystem::ShowWindow<W>(Quarvel::Ref<Quarvel::UIComponent>(&UI()));
        for (int i = 0; i < 30 && !shown.IsCompleted(); ++i) game.RunFrames(1);
        EXPECT_TRUE(shown.IsCompleted());
        return Quarvel::UIComponentSystem::GetWindow<W>(UI());
    }
    template <class W>
    bool Visible() {
        return Quarvel::UIComponentSystem::IsWindowInVisible(UI(), &W::StaticType());
    }
    // A tap at the control's centre, then one frame.
    Platform::PressResult Press(Platform::Node* node) {
        Platform::PressResult result = game.Host().Pointers().Press(node);
        game.RunFrames(1);
        return result;
    }
    template <class C>
    Platform::PressResult Press(C* control) {
        EXPECT_NE(control, nullptr);
        return Press(control != nullptr ? &control->GetNode() : nullptr);
    }
    // The button of a window's close widget.
    static Platform::Button* CloseButton(Quarvel::ESCloseBtn* close) {
        Quarvel::ESCloseBtnViewComponent* view = close != nullptr ? Quarvel::ESCloseBtnSystem::View(*close) : nullptr;
        return view != nullptr ? view->E_CloseButtonButton() : nullptr;
    }
    size_t Vibrations() { return game.Host().GetHaptics().Count(); }
    static size_t ButtonSounds() { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button"); }
};

} // namespace uitest
