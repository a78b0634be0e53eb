#pragma once
namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The window framework: the UI component, the windows and the canvas.
void RegisterWindowFramework(TypeRegistry& r);
// Dragging and dropping.
void RegisterDragDrop(TypeRegistry& r);
// The loading, settings, language and no-space windows and the currency bar.
void RegisterGenericWindows(TypeRegistry& r);
// The engine behaviours of dragging and dropping and of template checks that templates name.
void RegisterWindowComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
