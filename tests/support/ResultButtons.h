#pragma once
// The buttons of a result window as a finger finds them: the spin, advert spin and next get
// buttons of its view, which of them show, and a press through the pointer router.
#include "support/HeadlessGame.h"

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"

#include <string>

namespace TestSupport {

struct ResultButtons {
    static bool Shown(const Platform::Component* c) { return c != nullptr && c->GetNode().ActiveInHierarchy(); }
    static std::string Text(const Platform::TextLabel* label) { return label != nullptr ? label->Text() : "<none>"; }

    template <class View>
    static Platform::Button* Spin(View& view) {
        return Quarvel::ESGetBtnSystem::View(*view.ES_NormalSpinBtn())->E_GetButtonButton();
    }
    template <class View>
    static Platform::Button* Next(View& view) {
        return Quarvel::ESGetBtnSystem::View(*view.ES_NextBtn())->E_GetButtonButton();
    }
    template <class View>
    static Platform::Button* Ad(View& view) {
        return Quarvel::ESAdGetBtnSystem::View(*view.ES_AdSpinBtn())->E_AdGetButtonButton();
    }

    // "spin", "ad", "next": the buttons shown, in that order.
    template <class View>
    static std::string Showing(View& view) {
        std::string s;
        if (Shown(Spin(view))) s += "spin ";
        if (Shown(Ad(view))) s += "ad ";
        if (Shown(Next(view))) s += "next ";
        return s.empty() ? s : s.substr(0, s.size() - 1);
    }

    // A press as a finger makes it, then a frame; false when nothing took it.
    static bool Press(HeadlessGame& game, Platform::Button* button) {
        const Platform::PressResult result = game.Host().Pointers().Press(&button->GetNode());
        game.RunFrames(1);
        return result.Clicked();
    }
};

} // namespace TestSupport
