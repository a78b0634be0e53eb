#pragma once
// The registry of view classes with their templates: a window view names its window key, a
// widget view the template "ui/widgets/<WidgetClass>". One line per view in the folder's Register
// function:
//
//     RegisterWindowView<UIMergeViewComponent>(r, "UI_Merge");
//     RegisterWidgetView<ESCloseBtn, ESCloseBtnViewComponent>(r);
#include "core/EntityCore.h"
#include "core/TypeRegistry.h"
#include "ui/window/UIElementDesc.h"
#include "ui/window/UIViewComponent.h"

#include <string>
#include <vector>

namespace Quarvel {

class UIViewAttribute : public BaseAttribute {
public:
    using ElementList = const std::vector<UIElementDesc>& (*)();
    UIViewAttribute(std::string viewName, std::string templateKey, bool isWindow, ElementList elements, const EntityType* widgetClass)
        : ViewName(std::move(viewName)), TemplateKey(std::move(templateKey)), IsWindow(isWindow), Elements(elements), WidgetClass(widgetClass) {}
    std::string ViewName;
    // A window key of the key table, or the asset path of a widget template.
    std::string TemplateKey;
    bool IsWindow;
    ElementList Elements;
    const EntityType* WidgetClass; // null for a window view
};

inline std::string WidgetTemplatePath(const EntityType& widgetClass) { return "ui/widgets/" + widgetClass.Name; }

template <class V>
void RegisterWindowView(TypeRegistry& r, const char* windowKey) {
    r.Entity<V>();
    r.System<UIWindowViewAwakeSystem<V>>();
    r.System<UIViewDestroySystem<V>>();
    r.Attribute<UIViewAttribute, V>(V::StaticType().Name, std::string(windowKey), true, &V::Elements, nullptr);
}

// A widget built on a template of its own place (a pooled object) names that template's path.
template <class W, class V>
void RegisterWidgetView(TypeRegistry& r, const std::string& templatePath) {
    static_assert(std::is_same_v<typename W::ViewComponent, V>, "the widget's ViewComponent is its view");
    r.Entity<W>();
    r.Entity<V>();
    r.System<UIWidgetViewAwakeSystem<V>>();
    r.System<UIViewDestroySystem<V>>();
    r.Attribute<UIViewAttribute, V>(V::StaticType().Name, templatePath, false, &V::Elements, &W::StaticType());
}
template <class W, class V>
void RegisterWidgetView(TypeRegistry& r) {
    RegisterWidgetView<W, V>(r, WidgetTemplatePath(W::StaticType()));
}

} // namespace Quarvel
