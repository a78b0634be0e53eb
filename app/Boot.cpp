#include "Boot.h"

#include "core/Global.h"
#include "platform/Host.h"

namespace Vorlane {

void RegisterScenes(Platform::Host& host) {
    host.RegisterScene("Launch", [](Platform::Host& h) { h.CreateNode("Launcher")->AddComponent<Quarvel::Launcher>(); });
    host.RegisterScene("Game", [](Platform::Host& h) {
        Platform::Node* root = h.CreateNode("Global");
        auto* global = root->AddComponent<Quarvel::Global>();
        global->gameShortenedName = "vorlane";
        global->uiRoot = root->AddChild("UIRoot");
        global->uiUnderRoot = global->uiRoot->AddChild("Under");
        global->uiNormalRoot = global->uiRoot->AddChild("Normal");
        global->uiFixedRoot = global->uiRoot->AddChild("Fixed");
        global->uiPopupRoot = global->uiRoot->AddChild("PopUp");
        global->uiOtherRoot = global->uiRoot->AddChild("Other");
        global->raceCamRoot = root->AddChild("RaceCamRoot");
    });
}

} // namespace Vorlane
