#pragma once
// Small pieces the result windows share: a get button bound to an action on its window, their
// three buttons bound at once, and a group shown or hidden without touching it when it already is.
#include "core/Ref.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"

#include <type_traits>

namespace Quarvel::GetBtnBinding {

// The action runs while the window lives; each bind replaces the button's listeners before it.
template <class Window, class W, class F>
void Bind(Window& self, W* widget, F action) {
    if (widget == nullptr) return;
    Ref<Window> window(self);
    auto callback = [window, action] {
        if (!window->IsDisposed()) action(*window);
    };
    if constexpr (std::is_same_v<W, ESAdGetBtn>) ESAdGetBtnSystem::AddListener(*widget, callback);
    else ESGetBtnSystem::AddListener(*widget, callback);
}

// A result window's next, spin and advert spin buttons, bound to its system's handlers.
template <class System, class Window, class View>
void BindResultButtons(Window& self, View& view) {
    Bind(self, view.ES_NextBtn(), [](Window& w) { System::Next(Ref<Window>(w)).Coroutine(); });
    Bind(self, view.ES_NormalSpinBtn(), [](Window& w) { System::OnSpin(w); });
    Bind(self, view.ES_AdSpinBtn(), [](Window& w) { System::OnAdSpin(w); });
}

inline void SetShown(Platform::RectTransform* rect, bool shown) {
    if (rect != nullptr && rect->GetNode().ActiveSelf() != shown) rect->GetNode().SetActive(shown);
}

} // namespace Quarvel::GetBtnBinding
