#pragma once
// Binds a control to a static handler of a window or widget entity. The entity is held by the
// listener and the handler is skipped once it has been disposed.
#include "core/Ref.h"
#include "platform/Controls.h"

namespace Quarvel {

class UIListenerHelper {
public:
    template <class E>
    static void AddClick(Platform::Button* button, E& self, void (*action)(E&)) {
        if (button != nullptr) button->onClick.AddListener(Bind(self, action));
    }
    // The handler becomes the button's only listener.
    template <class E>
    static void ReplaceClick(Platform::Button* button, E& self, void (*action)(E&)) {
        if (button == nullptr) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(Bind(self, action));
    }
    template <class E>
    static void AddValueChanged(Platform::Toggle* toggle, E& self, void (*action)(E&, bool)) {
        if (toggle == nullptr) return;
        toggle->onValueChanged.AddListener([ref = Ref<E>(&self), action](bool on) {
            if (ref && !ref->IsDisposed()) action(*ref, on);
        });
    }

private:
    template <class E>
    static auto Bind(E& self, void (*action)(E&)) {
        return [ref = Ref<E>(&self), action] {
            if (ref && !ref->IsDisposed()) action(*ref);
        };
    }
};

} // namespace Quarvel
