#pragma once
// What the small widgets share: showing their root and replacing a button's click listeners.
#include "platform/Controls.h"
#include "ui/UIViewComponent.h"

#include <functional>
#include <string>

namespace Quarvel {

class ESWidgetHelper {
public:
    using Callback = std::function<void()>;
    static void SetRootActive(UIViewComponent* view, bool active) {
        if (view != nullptr && view->uiTransform) view->uiTransform->SetActive(active);
    }
    static void ReplaceListener(Platform::Button* button, Callback callback) {
        if (button == nullptr) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(callback));
    }
    // The abbreviated amount of the cost texts.
    static std::string CostAmount(double cost);
};

} // namespace Quarvel
