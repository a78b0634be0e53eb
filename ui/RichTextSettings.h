#pragma once
// The text renderer's settings asset ("RichText Settings", a text asset): one sprite path a line,
// the sprites labels may name. Loading it installs them as the labels' sprite set.
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quarvel {

class RichTextSettings {
public:
    static constexpr const char* Key = "RichText Settings";

    // Loads the settings through the scene's asset facade and installs their sprites. A sprite
    // path that names no sprite is logged and left out.
    static KivTask<> Load(Ref<EntityScene> scene);
    // The sprite paths of a settings text: blank lines and '#' comments skipped.
    static std::vector<std::string> SpritePaths(std::string_view text);
};

} // namespace Quarvel
