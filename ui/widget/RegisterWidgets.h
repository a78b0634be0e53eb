#pragma once
namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The widget that shows a 3D view.
void RegisterShow3DWidget(TypeRegistry& r);
// The level-up progress image.
void RegisterLevelUpWidget(TypeRegistry& r);
// The sub-widgets (ES*) and their views.
void RegisterWidgets(TypeRegistry& r);
// The engine behaviours of the widgets that templates name.
void RegisterWidgetComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
