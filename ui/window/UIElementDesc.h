#pragma once
// One element of a view: its getter, its child path below the view's root and its kind. A view
// class lists its elements once with KIV_VIEW_ELEMENTS, which makes the table and the getters
// (the list macro continues its lines with backslashes):
//
//     #define UIMergeViewComponent_ELEMENTS(X)
//         X(E, Platform::Button, E_CloseButtonButton, "E_CloseButton")
//         X(EG, Platform::RectTransform, EG_GridGroup, "Panel/EG_GridGroup")
//         X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow")
//         X(N, Platform::Node, ES_Box, "ES_Box")
//     class UIMergeViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
//         KIV_ENTITY(UIMergeViewComponent)
//         KIV_VIEW_ELEMENTS(UIMergeViewComponent_ELEMENTS)
//     };
//
// E: a control on the child (the first of its kind); EG: a group, its rectangle; ES: a sub-widget
// (its logic entity, made on first use); N: a plain node, for a widget that has no view yet.
// A widget's getter bears the widget's class name, so its type is written qualified.
#include "core/EntityCore.h"
#include "platform/Node.h"

#include <vector>

namespace Quarvel {

enum class UIElementKind { Control, Group, Widget, Node };

struct UIElementDesc {
    const char* getter;
    const char* path;
    UIElementKind kind;
    const char* typeName;
    // Whether the node found carries the element's kind.
    bool (*hasKind)(const Platform::Node& node);
    // The widget's logic class (ES only).
    const EntityType* (*widgetClass)();

    template <UIElementKind K, class T>
    static UIElementDesc Make(const char* getter, const char* path, const char* typeName) {
        UIElementDesc desc{getter, path, K, typeName, nullptr, nullptr};
        if constexpr (K == UIElementKind::Control || K == UIElementKind::Group)
            desc.hasKind = [](const Platform::Node& node) { return node.GetComponent<T>() != nullptr; };
        else
            desc.hasKind = [](const Platform::Node&) { return true; };
        if constexpr (K == UIElementKind::Widget) desc.widgetClass = [] { return &T::StaticType(); };
        return desc;
    }
};

} // namespace Quarvel

#define KIV_UI_ELEMENT_INDEX(kind, Type, Getter, Path) Getter##_Index,
#define KIV_UI_ELEMENT_DESC(kind, Type, Getter, Path) ::Quarvel::UIElementDesc::Make<kind##_Kind, Type>(#Getter, Path, #Type),
#define KIV_UI_ELEMENT_GETTER(kind, Type, Getter, Path) \
    Type* Getter() { return this->template kind##_Get<Type>(Getter##_Index); }

#define KIV_VIEW_ELEMENTS(LIST)                                                          \
public:                                                                                  \
    enum ElementIndex : int { LIST(KIV_UI_ELEMENT_INDEX) ElementCount };                 \
    static const std::vector<::Quarvel::UIElementDesc>& Elements() {                     \
        static const std::vector<::Quarvel::UIElementDesc> table{LIST(KIV_UI_ELEMENT_DESC)}; \
        return table;                                                                    \
    }                                                                                    \
    const std::vector<::Quarvel::UIElementDesc>& ElementTable() const override { return Elements(); } \
    LIST(KIV_UI_ELEMENT_GETTER)
