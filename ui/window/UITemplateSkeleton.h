#pragma once
// The skeleton of a template for a view class: every element at its path with its kind, the
// nodes on the way as plain rectangles, a sub-widget as an expansion of its widget template.
#include "ui/window/UIViewAttribute.h"

#include <string>

namespace Quarvel {

class UITemplateSkeleton {
public:
    static std::string Write(const UIViewAttribute& view);
};

} // namespace Quarvel
