/*
 * Pairs an entity that holds an icon string with a view of four elements bound by path, while its
 * event, show and load hooks leave both untouched.
 */
#pragma once
// A slice-like widget that no window binds; its load does nothing.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <string>

namespace Quarvel {

class ESTurnTableItemViewComponent;

class ESTurnTableItem final : public Entity {
    KIV_ENTITY(ESTurnTableItem)
public:
    using ViewComponent = ESTurnTableItemViewComponent;
    std::string rewardIcon;
};

// The icon and the text sit below E_Bg, so switching that node off takes them with it; E_Skeleton
// is its sibling and stays as it was.
#define ESTurnTableItemViewComponent_ELEMENTS(X)                               \
    X(E, Platform::Image, E_BgImage, "E_Bg")                                   \
    X(E, Platform::Image, E_RewardIconImage, "E_Bg/E_RewardIcon")              \
    X(E, Platform::TextLabel, E_RewardTextText, "E_Bg/E_RewardText")           \
    X(N, Platform::Node, E_Skeleton, "E_Skeleton")
class ESTurnTableItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTurnTableItemViewComponent)
    KIV_VIEW_ELEMENTS(ESTurnTableItemViewComponent_ELEMENTS)
};

class ESTurnTableItemSystem {
public:
    static void RegisterUIEvent(ESTurnTableItem&) {}
    static void ShowWindow(ESTurnTableItem&, Entity*) {}
    // Returns the helper's Done task without using the Ref, so a caller can await it as it would a
    // widget that loads something.
    static KivTask<> Load(Ref<ESTurnTableItem>) { return ESWidgetHelper::Done(); }
};

} // namespace Quarvel
