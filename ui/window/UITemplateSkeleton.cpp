/*
 * Turns a view's flat list of element paths into an indented text template. Write builds a tree of
 * SkeletonNode by following each path from the root, LineOf supplies the description of the node
 * at its end, and Print writes the tree depth first.
 */
#include "ui/window/UITemplateSkeleton.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Quarvel {

namespace {

struct SkeletonNode {
    std::string name;
    std::string line; // what follows the name; a plain rectangle until an element says more
    std::vector<std::unique_ptr<SkeletonNode>> children;

    // Finds or creates, so elements with a common path prefix share its nodes. Children are held
    // by pointer, which keeps a returned reference valid when the vector grows.
    SkeletonNode& Child(std::string_view childName) {
        for (auto& child : children)
            if (child->name == childName) return *child;
        children.push_back(std::make_unique<SkeletonNode>(SkeletonNode{std::string(childName), "RectTransform", {}}));
        return *children.back();
    }
};

// "Platform::Button" -> "Button"; "uitest::ESBadge" -> "ESBadge".
std::string_view Unqualified(std::string_view type) {
    size_t colon = type.rfind(':');
    return colon == std::string_view::npos ? type : type.substr(colon + 1);
}

// A Button gives "Image Button", a TextLabel just "TextLabel", and a widget "@" followed by its
// class name.
std::string LineOf(const UIElementDesc& element) {
    std::string type(Unqualified(element.typeName));
    switch (element.kind) {
    case UIElementKind::Control:
        // A control needs a graphic to be touched.
        return type == "Button" || type == "Toggle" ? "Image " + type : type;
    case UIElementKind::Group: return "RectTransform";
    case UIElementKind::Widget: return "@" + (element.widgetClass != nullptr ? element.widgetClass()->Name : type);
    case UIElementKind::Node: return "RectTransform";
    }
    return "RectTransform";
}

// Indents by two spaces a level, so a node at depth 2 starts after four.
void Print(const SkeletonNode& node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node.name + " " + node.line + "\n";
    for (const auto& child : node.children) Print(*child, depth + 1, out);
}

} // namespace

std::string UITemplateSkeleton::Write(const UIViewAttribute& view) {
    SkeletonNode root{view.IsWindow ? view.TemplateKey : (view.WidgetClass != nullptr ? view.WidgetClass->Name : view.ViewName),
                      view.IsWindow ? "RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)" : "RectTransform", {}};
    for (const UIElementDesc& element : view.Elements()) {
        SkeletonNode* at = &root;
        std::string_view path = element.path;
        // "Panel/E_Text" takes two rounds: Child("Panel"), then Child("E_Text"), after which the
        // path is empty. An empty path leaves at on the root.
        while (!path.empty()) {
            size_t slash = path.find('/');
            at = &at->Child(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        at->line = LineOf(element);
    }
    std::string out = "# the template of " + view.ViewName + "\n";
    Print(root, 0, out);
    return out;
}

} // namespace Quarvel
