/*
 * Binds a button to a coroutine action that the listener owns, so it outlives the call.
 */
#include "ui/widget/UIWidgetHelper.h"

namespace Quarvel {

void UIWidgetHelper::AddListenerAsync(Platform::Button& button, std::function<KivTask<>()> action) {
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([action = std::move(action)] { action().Coroutine(); });
}

} // namespace Quarvel
