#pragma once
namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class TypeRegistry;

// The audio views and the background music of each scene.
void RegisterAudio(TypeRegistry& r);
// The skeleton view.
void RegisterSkeleton(TypeRegistry& r);
// The particle view.
void RegisterParticles(TypeRegistry& r);
// The engine behaviours of the media that templates name.
void RegisterMediaComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
