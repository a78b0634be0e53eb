#include "ui/RichTextSettings.h"

#include "core/LogPrinter.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/TextSpriteSet.h"
#include "ui/assets/AssetManagementHelper.h"

namespace Quarvel {

std::vector<std::string> RichTextSettings::SpritePaths(std::string_view text) {
    std::vector<std::string> paths;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty() && line.front() != '#') paths.emplace_back(line);
        at = end + 1;
    }
    return paths;
}

KivTask<> RichTextSettings::Load(Ref<EntityScene> scene) {
    Platform::TextAsset* settings =
        co_await AssetManagementHelper::LoadAssetAsync<Platform::TextAsset>(scene, scene->InstanceId(), Key, false);
    std::vector<Platform::Sprite*> sprites;
    Platform::Host& host = Platform::Host::Get();
    for (const std::string& path : SpritePaths(settings->Text())) {
        auto* sprite = host.Assets().Load<Platform::Sprite>(path);
        if (sprite == nullptr) {
            LogPrinter::Error("RichText Settings: no sprite " + path);
            continue;
        }
        sprites.push_back(sprite);
    }
    Platform::TextSpriteSet::Install(sprites);
}

} // namespace Quarvel
