#include "race/RaceManager.h"

#include "platform/Node.h"
#include "race/BaseController.h"
#include "race/RaceCameraController.h"

namespace Quarvel {

void RaceManager::ChangeActiveCameraController(int index) {
    for (size_t i = 0; i < cameraControllersAvailable_.size(); ++i)
        if (RaceCameraController* camera = cameraControllersAvailable_[i])
            camera->GetNode().SetActive(static_cast<int>(i) == index);
    currentCamera_ = index;
}

void RaceManager::EnableControlForPlayers() {
    const int count = static_cast<int>(playerInfos_.size());
    for (int key = 0; key < count; ++key) {
        BaseController* car = PlayerAt(key);
        if (car == nullptr) continue;
        car->EnableControls(car->lobbyPlayerInfo.IsBot ? -1 : key);
    }
}

void RaceManager::DisableControlForPlayers() {
    const int count = static_cast<int>(playerInfos_.size());
    for (int key = 0; key < count; ++key)
        if (BaseController* car = PlayerAt(key)) car->DisableControls();
}

void RaceManager::DisableControlForPlayer(BaseController& car) { car.DisableControls(); }

} // namespace Quarvel
