#pragma once
// The player's switches as every sound, music and haptic request reads them: the settings
// component of the root scene, read at the moment of the request.
#include "core/EntityScene.h"
#include "core/Root.h"
#include "core/SettingComponent.h"

namespace Quarvel {

class PlayerSettings {
public:
    // The root scene's component, or null before the save has given one.
    static const SettingComponent* Current() {
        Root* root = Root::Instance();
        EntityScene* scene = root != nullptr ? root->EntityScene() : nullptr;
        return scene != nullptr ? scene->GetComponent<SettingComponent>() : nullptr;
    }
    // Without the component nothing may play: the switch cannot be read.
    static bool MusicOn() { return Current() != nullptr && Current()->musicOn; }
    static bool SoundOn() { return Current() != nullptr && Current()->soundOn; }
    static bool VibrationOn() { return Current() != nullptr && Current()->vibrationOn; }
};

} // namespace Quarvel
