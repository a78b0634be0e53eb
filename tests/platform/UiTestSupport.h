#pragma once
// Small builders for UI tests: an overlay canvas whose children are placed in screen pixels.
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/PointerRouter.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/RectTransform.h"
#include "support/TableAssets.h"

#include <string>

namespace uitest {

using namespace Platform;

// tests/platform/data of the source tree.
inline std::string DataDir() { return TestSupport::SourceDir() + "/tests/platform/data"; }

inline Node* MakeCanvas(Host& host, const std::string& name, int sortingOrder = 0) {
    Node* node = host.CreateNode(name);
    node->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return node;
}

// A rectangle centred at `center`, in screen pixels when the parent is a screen canvas.
inline Node* Box(Node* parent, const std::string& name, Vec2 center, Vec2 size) {
    Node* node = parent->AddChild(name);
    RectTransform* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->sizeDelta = size;
    rect->anchoredPosition = center;
    return node;
}

inline Button* MakeButton(Node* parent, const std::string& name, Vec2 center, Vec2 size = {200, 100}) {
    Node* node = Box(parent, name, center, size);
    node->AddComponent<Image>();
    return node->AddComponent<Button>();
}

inline Image* MakeImage(Node* parent, const std::string& name, Vec2 center, Vec2 size) {
    return Box(parent, name, center, size)->AddComponent<Image>();
}

} // namespace uitest
