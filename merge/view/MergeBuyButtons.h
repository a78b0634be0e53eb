#pragma once
// The pay-with-money and pay-with-an-advert buttons that the draw button and a locked cell carry
// alike: each tap runs its widget's action for as long as the widget lives.
#include "core/Ref.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"

namespace Quarvel {

class MergeBuyButtons {
public:
    // The view's money button runs onBuy, its advert button onAd; a missing button is skipped.
    template <class W, class View>
    static void AddListeners(W& widget, View& view, void (*onBuy)(W&), void (*onAd)(W&)) {
        Ref<W> ref(widget);
        if (ESMoneyBtn* money = view.ESMoneyBtn())
            ESMoneyBtnSystem::AddListener(*money, [ref, onBuy] {
                if (!ref->IsDisposed()) onBuy(*ref);
            });
        if (ESAdGetBtn* ad = view.ESAdGetBtn())
            ESAdGetBtnSystem::AddListener(*ad, [ref, onAd] {
                if (!ref->IsDisposed()) onAd(*ref);
            });
    }
};

} // namespace Quarvel
