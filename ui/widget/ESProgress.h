/*
 * Defines a widget entity with no data of its own; everything visible hangs on its view component,
 * which binds a bar, a label and a nested enemy description to nodes by path. Its system looks the
 * view up on the entity at each call, so callers hold the entity and no label or image pointers.
 */
#pragma once
// A progress bar with an enemy description; no window creates it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "stages/view/ESEnemyDesc.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESProgressViewComponent;

class ESProgress final : public Entity {
    KIV_ENTITY(ESProgress)
public:
    using ViewComponent = ESProgressViewComponent;
};

// Also the elements of ESProgressMainRewardWanted.
#define ESProgressViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_ProgressBgImage, "E_ProgressBg") \
    X(E, Platform::Image, E_ProgressImage, "E_ProgressBg/E_Progress") \
    X(E, Platform::TextLabel, E_ProgressTextText, "E_ProgressText") \
    X(ES, ::Quarvel::ESEnemyDesc, ESEnemyDesc, "ES_EnemyDesc")
class ESProgressViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESProgressViewComponent)
    KIV_VIEW_ELEMENTS(ESProgressViewComponent_ELEMENTS)
};

class ESProgressSystem {
public:
    static ESProgressViewComponent* View(ESProgress& self) { return self.GetComponent<ESProgressViewComponent>(); }
    static void SetFillAmount(ESProgress& self, float fill) {
        auto* view = View(self);
        // With no view component or no bar image the call does nothing. The fill is handed on as
        // given, without clamping here.
        if (view != nullptr && view->E_ProgressImage() != nullptr) view->E_ProgressImage()->SetFillAmount(fill);
    }
    KIV_WIDGET_IDLE_EVENTS(ESProgress)
};

} // namespace Quarvel
