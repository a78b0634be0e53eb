/*
 * Answers the opened chapter gate by activating the scene's petrol component, and does nothing
 * when there is none.
 */
#include "stages/ActiveChapterComponentEventActivePetrol.h"

#include "world/PetrolComponent.h"

namespace Quarvel {

KivTask<> ActiveChapterComponentEventActivePetrol::Run(EntityScene& scene, ActiveChapterComponentEvent) {
    if (PetrolComponent* petrol = PetrolComponentSystem::GetMy(scene)) PetrolComponentSystem::Active(*petrol);
    co_return;
}

} // namespace Quarvel
