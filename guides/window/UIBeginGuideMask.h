#pragma once
// The guide mask: while a guide step runs it dims the screen, cuts holes where the step points and
// lets touches through only inside the shown holes its filters are bound to. Every show starts
// with the holes and hints hidden and the filters listed afresh in their order under the root;
// holes keep their targets and filters their bindings from step to step.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "guides/view/ESMaskHole.h"
#include "platform/Graphics.h"
#include "platform/HoleRaycastFilter.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class UIBeginGuideMaskViewComponent;

class UIBeginGuideMask final : public Entity {
    KIV_ENTITY(UIBeginGuideMask)
public:
    using ViewComponent = UIBeginGuideMaskViewComponent;
    std::vector<Platform::Handle<Platform::HoleRaycastFilter>> holeFilterList;
};

#define UIBeginGuideMaskViewComponent_ELEMENTS(X)                                                   \
    X(E, Platform::Image, E_MaskPanelImage, "E_MaskPanel")                                          \
    X(ES, ::Quarvel::ESMaskHole, ESForgingHole, "E_MaskPanel/Panel1/ES_ForgingHole")                \
    X(ES, ::Quarvel::ESMaskHole, ESGridHole1, "E_MaskPanel/Panel1/ES_GridHole_1")                   \
    X(ES, ::Quarvel::ESMaskHole, ESGridHole2, "E_MaskPanel/Panel1/ES_GridHole_2")                   \
    X(ES, ::Quarvel::ESMaskHole, ESItemHole1, "E_MaskPanel/Panel1/ES_ItemHole_1")                   \
    X(ES, ::Quarvel::ESMaskHole, ESItemHole2, "E_MaskPanel/Panel1/ES_ItemHole_2")                   \
    X(ES, ::Quarvel::ESMaskHole, ESIncomeHole, "E_MaskPanel/Panel1/ES_IncomeHole")                  \
    X(ES, ::Quarvel::ESMaskHole, ESIncomeBarHole, "E_MaskPanel/Panel1/ES_IncomeBarHole")            \
    X(ES, ::Quarvel::ESMaskHole, ESTapHole, "E_MaskPanel/Panel1/ES_TapHole")                        \
    X(ES, ::Quarvel::ESMaskHole, ESRaceHole, "E_MaskPanel/Panel1/ES_RaceHole")                      \
    X(ES, ::Quarvel::ESMaskHole, ESGarageHole, "E_MaskPanel/Panel1/ES_GarageHole")                  \
    X(ES, ::Quarvel::ESMaskHole, ESCarHole, "E_MaskPanel/Panel1/ES_CarHole")                        \
    X(E, Platform::Image, E_MergeTextImage, "E_MaskPanel/Panel2/E_MergeTextImage")                  \
    X(E, Platform::Image, E_EquipImageText, "E_MaskPanel/Panel2/E_EquipImageText")                  \
    X(EG, Platform::RectTransform, EG_ArrowParent, "EG_ArrowParent")
class UIBeginGuideMaskViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIBeginGuideMaskViewComponent)
    KIV_VIEW_ELEMENTS(UIBeginGuideMaskViewComponent_ELEMENTS)
};

class UIBeginGuideMaskSystem {
public:
    static UIBeginGuideMaskViewComponent* View(UIBeginGuideMask& self) { return self.GetComponent<UIBeginGuideMaskViewComponent>(); }
    static void RegisterUIEvent(UIBeginGuideMask&) {}
    static KivTask<> ShowWindowAsync(UIBeginGuideMask& self, Entity* context);
    // The window's root on or off; the window manager still counts it as shown.
    static void SetActive(UIBeginGuideMask& self, bool active);
    // Every hole and both hints hidden.
    static void HideAll(UIBeginGuideMask& self);
    // Binds filter `index` to the hole of the widget's active objects (none for a hidden one); an
    // index outside the list is logged and binds nothing.
    static void SetHoleTarget(UIBeginGuideMask& self, ESMaskHole& hole, int32_t index);
    // The eleven holes in their order.
    static std::vector<ESMaskHole*> Holes(UIBeginGuideMask& self);
};

class UIBeginGuideMaskEventHandler final
    : public UIWindowEventHandler<UIBeginGuideMask, UIBeginGuideMaskViewComponent, UIWindowType::Fixed,
                                  &UIBeginGuideMaskSystem::RegisterUIEvent, &UIBeginGuideMaskSystem::ShowWindowAsync> {};

} // namespace Quarvel
