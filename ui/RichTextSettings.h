#pragma once
// The text renderer's settings asset ("RichText Settings"): its font, the pixel sizes it draws and
// the sprites labels may name (the format: platform/TextRendererSettings.h). Loading it installs
// them as the renderer's global settings and the labels' sprite set.
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <string_view>

namespace Platform {
struct TextRendererSettings;
}

namespace Quarvel {

class RichTextSettings {
public:
    static constexpr const char* Key = "RichText Settings";

    // Loads the settings through the scene's asset facade and installs them. A line that does not
    // read, and a sprite path that names no sprite, are logged and left out.
    static KivTask<> Load(Ref<EntityScene> scene);
    // Installs the settings of a settings text; what Load does once it has the text.
    static void Install(std::string_view text);
};

} // namespace Quarvel
