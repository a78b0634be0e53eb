#pragma once
// The short notice that no rewarded advert is ready: it closes itself 2000 ms of unscaled time
// after it opened; asked for again while it shows, it stays as it is. Its words are its template's.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>

namespace Quarvel {

class UIAdNotReady final : public Entity {
    KIV_ENTITY(UIAdNotReady)
};

#define UIAdNotReadyViewComponent_ELEMENTS(X)                    \
    X(E, Platform::Image, E_TextBgImage, "Bg/E_TextBg")          \
    X(E, Platform::TextLabel, E_TipTextLabel, "Bg/E_TextBg/E_TipText")
class UIAdNotReadyViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIAdNotReadyViewComponent)
    KIV_VIEW_ELEMENTS(UIAdNotReadyViewComponent_ELEMENTS)
};

class UIAdNotReadySystem {
public:
    static constexpr int64_t ShowMilliseconds = 2000;

    static UIAdNotReadyViewComponent* View(UIAdNotReady& self) { return self.GetComponent<UIAdNotReadyViewComponent>(); }
    // Starts the wait that hides it; the show does not wait for it.
    static KivTask<> ShowWindowAsync(Ref<UIAdNotReady> self);
};

class UIAdNotReadyEventHandler final
    : public UIWindowEventHandler<UIAdNotReady, UIAdNotReadyViewComponent, UIWindowType::Other, nullptr,
                                  &UIAdNotReadySystem::ShowWindowAsync> {};

} // namespace Quarvel
