#pragma once
// Turning a part of a view on or off. A part the template lacks is null and is passed over, so a
// view missing one part still shows the others; setting the state it already has changes nothing.
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

inline void SetShown(Platform::Node* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

inline void SetShown(Platform::Component* control, bool shown) {
    if (control != nullptr) control->GetNode().SetActive(shown);
}

template <class T>
void SetShown(const Platform::Handle<T>& part, bool shown) {
    SetShown(part.Get(), shown);
}

} // namespace Quarvel
