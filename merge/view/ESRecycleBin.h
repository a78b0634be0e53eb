#pragma once
// A recycle bin's caption, icon and sale price; no window creates it (the merge window drives a
// bin of the same layout through its own elements).
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESRecycleBinViewComponent;

class ESRecycleBin final : public Entity {
    KIV_ENTITY(ESRecycleBin)
public:
    using ViewComponent = ESRecycleBinViewComponent;
};

#define ESRecycleBinViewComponent_ELEMENTS(X) \
    X(E, Platform::TextLabel, E_RecycleBinTextLabel, "RecycleInfo/E_RecycleBinText") \
    X(E, Platform::Image, E_RecycleBinIconImage, "RecycleInfo/E_RecycleBinIcon") \
    X(E, Platform::TextLabel, E_MoneyTextRecycleLabel, "E_MoneyTextRecycle")
class ESRecycleBinViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRecycleBinViewComponent)
    KIV_VIEW_ELEMENTS(ESRecycleBinViewComponent_ELEMENTS)
};

class ESRecycleBinSystem {
public:
    static ESRecycleBinViewComponent* View(ESRecycleBin& self) { return self.GetComponent<ESRecycleBinViewComponent>(); }
    KIV_WIDGET_IDLE_EVENTS(ESRecycleBin)
};

} // namespace Quarvel
