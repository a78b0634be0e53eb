/*
 * Parses a settings text, loads the sprites it lists and installs both in the text renderer. Load
 * fetches the text through the asset facade and passes it to Install, which awaits nothing and can
 * be called alone.
 */
#include "ui/RichTextSettings.h"

#include "core/LogPrinter.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/TextRendererSettings.h"
#include "platform/TextSpriteSet.h"
#include "ui/assets/AssetManagementHelper.h"

#include <string>
#include <vector>

namespace Quarvel {

void RichTextSettings::Install(std::string_view text) {
    std::vector<std::string> errors;
    Platform::TextRendererSettings settings = Platform::TextRendererSettings::Parse(text, errors);
    for (const std::string& error : errors) LogPrinter::Error(std::string(Key) + ", " + error);
    std::vector<Platform::Sprite*> sprites;
    Platform::Host& host = Platform::Host::Get();
    for (const std::string& path : settings.sprites) {
        auto* sprite = host.Assets().Load<Platform::Sprite>(path);
        // A missing sprite is skipped, not pushed as null, so later sprites move up one place in
        // the list.
        if (sprite == nullptr) {
            LogPrinter::Error(std::string(Key) + ": no sprite " + path);
            continue;
        }
        sprites.push_back(sprite);
    }
    Platform::TextSpriteSet::Install(sprites);
    // Moved last, because the loop above still reads settings.sprites.
    Platform::TextRendererSettings::Install(std::move(settings));
}

KivTask<> RichTextSettings::Load(Ref<EntityScene> scene) {
    Platform::TextAsset* settings =
        co_await AssetManagementHelper::LoadAssetAsync<Platform::TextAsset>(scene, scene->InstanceId(), Key, false);
    Install(settings->Text());
}

} // namespace Quarvel
