#pragma once
// The receivers of the reward kinds that belong to subsystems above blocks/; each fills its hook
// at start-up. A hook answers false when its component is absent; an empty hook cannot pay, and
// RewardHelper logs such a row as unpaid.
#include <cstdint>
#include <functional>

namespace Quarvel {

class EntityScene;

struct RewardServices {
    // Fuel: PetrolComponentSystem.AddPetrol on the player unit's PetrolComponent.
    std::function<bool(EntityScene& scene, int32_t count)> AddPetrol;
    // Ad tickets: AdTicketComponentSystem.AddAdTicket on the AdTicketComponent of the advert
    // component (AdComponent.Instance).
    std::function<bool(EntityScene& scene, int32_t count)> AddAdTicket;
    // Venue-card time: ChapterComponentSystem.StartAction on the current scene's ChapterComponent.
    std::function<bool(EntityScene& scene, int64_t milliseconds)> StartVenueCardAction;

    static RewardServices& Instance();
    static void Reset() { Instance() = {}; }
};

} // namespace Quarvel
