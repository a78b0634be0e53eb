#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

// The player's switches for music, sound and vibration.
class SettingComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(SettingComponent)

public:
    bool musicOn = true;
    bool soundOn = true;
    bool vibrationOn = true;
    int32_t languageType = 0;

    int32_t LanguageType() const { return languageType; }
    void LanguageType(int32_t value) { languageType = value; }

    KIV_SAVED(9007, &SettingComponent::componentsDB, &SettingComponent::musicOn, &SettingComponent::childrenDB,
              &SettingComponent::Id, &SettingComponent::soundOn, &SettingComponent::vibrationOn,
              &SettingComponent::languageType)
};

class SettingComponentSystem {
public:
    // Runs only for a new component, never for one restored from the save.
    class SettingComponentAwakeSystem final : public AwakeSystem<SettingComponent> {
    protected:
        void Awake(SettingComponent& self) override { self.languageType = 2; }
    };
};

} // namespace Quarvel
