/*
 * Declares small widgets and windows for the view tests and registers them with the type registry.
 * Each view lists its elements in an X macro, which KIV_VIEW_ELEMENTS takes inside the class. A
 * widget entity names its view through the ViewComponent alias, and a window view is tied to its
 * template by name in RegisterTestViews. ViewTest plugs that registration into the window fixture.
 */
#pragma once
// Test views on the templates UI_TestA, UI_TestB and ESTestBadge.
#include "WindowFixture.h"

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewAttribute.h"
#include "ui/window/UIViewComponent.h"

namespace uitest {

// Declared ahead because the widget's alias names the view before the view is defined.
class ESTestBadgeViewComponent;

class ESTestBadge final : public Quarvel::Entity {
    KIV_ENTITY(ESTestBadge)
public:
    using ViewComponent = ESTestBadgeViewComponent;
};

// Each entry gives a kind, a type, a member name and a node path.
#define ESTestBadgeViewComponent_ELEMENTS(X) X(E, Platform::TextLabel, E_LabelLabel, "E_Label")
// A widget view is awoken with a node; the window views below take no argument.
class ESTestBadgeViewComponent final : public Quarvel::UIViewComponent, public Quarvel::IAwake<Platform::Node*>, public Quarvel::IDestroy {
    KIV_ENTITY(ESTestBadgeViewComponent)
    KIV_VIEW_ELEMENTS(ESTestBadgeViewComponent_ELEMENTS)
};

// A widget without a registered view template.
class ESOrphanViewComponent;
class ESOrphan final : public Quarvel::Entity {
    KIV_ENTITY(ESOrphan)
public:
    using ViewComponent = ESOrphanViewComponent;
};
// The list is empty but must exist, since KIV_VIEW_ELEMENTS is given a list for every view.
#define ESOrphanViewComponent_ELEMENTS(X)
class ESOrphanViewComponent final : public Quarvel::UIViewComponent, public Quarvel::IAwake<Platform::Node*>, public Quarvel::IDestroy {
    KIV_ENTITY(ESOrphanViewComponent)
    KIV_VIEW_ELEMENTS(ESOrphanViewComponent_ELEMENTS)
};

// For the ES kind the type is the widget's entity, not a platform component. Paths with a slash
// lead to nested nodes, such as EG_Panel under Panel.
#define UITestAViewComponent_ELEMENTS(X)                                  \
    X(E, Platform::Button, E_CloseButtonButton, "E_CloseButton")         \
    X(EG, Platform::RectTransform, EG_PanelGroup, "Panel/EG_Panel")      \
    X(E, Platform::TextLabel, E_TitleLabel, "Panel/E_Title")             \
    X(ES, uitest::ESTestBadge, ESTestBadge, "ES_TestBadge")                    \
    X(N, Platform::Node, ES_Later, "ES_Later")
class UITestAViewComponent final : public Quarvel::UIViewComponent, public Quarvel::IAwake<>, public Quarvel::IDestroy {
    KIV_ENTITY(UITestAViewComponent)
    KIV_VIEW_ELEMENTS(UITestAViewComponent_ELEMENTS)
};

#define UITestBViewComponent_ELEMENTS(X)                                  \
    X(E, Platform::Button, E_MissingButton, "E_Missing")                 \
    X(E, Platform::Button, E_LabelButton, "E_Label")                     \
    X(E, Platform::Button, E_DeepButton, "E_Deep")                       \
    X(ES, uitest::ESOrphan, ESOrphan, "ES_Orphan")
class UITestBViewComponent final : public Quarvel::UIViewComponent, public Quarvel::IAwake<>, public Quarvel::IDestroy {
    KIV_ENTITY(UITestBViewComponent)
    KIV_VIEW_ELEMENTS(UITestBViewComponent_ELEMENTS)
};

// The orphan's entity, view, awake system and destroy system are registered one by one. Going
// through RegisterWidgetView like the badge would undo the case it stands for, a widget with no
// view template registered.
inline void RegisterTestViews(Quarvel::TypeRegistry& r) {
    Quarvel::RegisterWidgetView<ESTestBadge, ESTestBadgeViewComponent>(r);
    Quarvel::RegisterWindowView<UITestAViewComponent>(r, "UI_TestA");
    Quarvel::RegisterWindowView<UITestBViewComponent>(r, "UI_TestB");
    r.Entity<ESOrphan>();
    r.Entity<ESOrphanViewComponent>();
    r.System<Quarvel::UIWidgetViewAwakeSystem<ESOrphanViewComponent>>();
    r.System<Quarvel::UIViewDestroySystem<ESOrphanViewComponent>>();
}

// A fixture derived from this one that overrides RegisterMore again must call this version too, or
// the test views are not registered.
class ViewTest : public WindowTest {
protected:
    void RegisterMore(Quarvel::TypeRegistry& r) override { RegisterTestViews(r); }
};

} // namespace uitest
