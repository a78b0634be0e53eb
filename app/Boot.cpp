#include "Boot.h"

#include "core/Global.h"
#include "core/InGameConsoleCustom.h"
#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/AssetStore.h"
#include "platform/RectTransform.h"
#include "ui/ResourcesReferenceContainer.h"

namespace Vorlane {

void RegisterScenes(Platform::Host& host) {
    host.RegisterScene("Launch", [](Platform::Host& h) { h.CreateNode("Launcher")->AddComponent<Quarvel::Launcher>(); });
    host.RegisterScene("Game", [](Platform::Host& h) {
        Platform::Node* root = h.CreateNode("Global");
        auto* global = root->AddComponent<Quarvel::Global>();
        global->gameShortenedName = "vorlane";
        global->pointerRouter = &h.Pointers();
        // One overlay canvas; the five layer roots are its children in layer order, so later
        // layers draw and take touches above earlier ones.
        global->uiRoot = root->AddChild("UIRoot");
        global->uiRoot->AddComponent<Platform::Canvas>();
        auto layer = [&](const char* name) {
            Platform::Node* node = global->uiRoot->AddChild(name);
            node->AddComponent<Platform::RectTransform>();
            return node;
        };
        global->uiUnderRoot = layer("Under");
        global->uiNormalRoot = layer("Normal");
        global->uiFixedRoot = layer("Fixed");
        global->uiPopupRoot = layer("PopUp");
        global->uiOtherRoot = layer("Other");
        global->raceCamRoot = root->AddChild("RaceCamRoot");
        // The key table of the data folder; a fault in it fails the start (AddRootAssets).
        auto* keys = root->AddComponent<Quarvel::ResourcesReferenceContainer>();
        keys->Load(h.Assets().Root());
        global->resourcesReferenceContainer = keys;
        root->AddChild("InGameConsole")->AddComponent<Quarvel::InGameConsoleCustom>();
    });
}

} // namespace Vorlane
