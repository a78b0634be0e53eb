#pragma once
namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The resources, the asset catalog, the pools and the scene objects.
void RegisterAssets(TypeRegistry& r);
// The engine behaviours of the assets that templates name.
void RegisterAssetComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
