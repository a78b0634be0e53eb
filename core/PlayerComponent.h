#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

// Who the player is: the Id of the player unit in the current scene, and the language the player
// chose. Lives on the client scene and is kept in the save database.
class PlayerComponent final : public Entity {
    KIV_ENTITY(PlayerComponent)

public:
    int64_t myId = 0;
    // An engine system-language number; 0 (a language the game does not offer) means none chosen.
    int32_t languageType = 0;

    int64_t MyId() const { return myId; }
    void MyId(int64_t value) { myId = value; }
    int32_t LanguageType() const { return languageType; }
    void LanguageType(int32_t value) { languageType = value; }

    KIV_SAVED(9006, &PlayerComponent::componentsDB, &PlayerComponent::myId, &PlayerComponent::childrenDB,
              &PlayerComponent::Id, &PlayerComponent::languageType)
};

} // namespace Quarvel
