#include "frontend/terminal/TerminalChaseLines.h"

#include "cars/Unit.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/LoginHelper.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeManager.h"
#include "escape/PedestrianCar.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "escape/view/CityEscapeView.h"
#include "tables/L10NHelper.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <cmath>
#include <cstdio>

namespace Quarvel {

namespace {

std::string Metres(float m) { return std::to_string(static_cast<int>(std::floor(m))); }

const char* Lane(const BaseCar& car) { return car.isRight ? "right lane" : "left lane"; }

std::string NameOf(const BaseCar& car, const PlayerController* player) {
    if (&car == player) return "you";
    const Unit* unit = car.GetUnit();
    if (unit == nullptr) return "a car";
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    const DocUnitInfo* info = tables == nullptr || tables->tables == nullptr ? nullptr : tables->tables->TbUnitInfo.GetOrDefault(unit->ConfigId());
    const std::string name = info == nullptr ? std::string() : L10NHelper::GetValue(info->UnitName);
    return name.empty() ? "car " + std::to_string(unit->ConfigId()) : name;
}

std::string Gap(float gap) { return gap >= 0 ? Metres(gap) + " m ahead" : Metres(-gap) + " m behind"; }

} // namespace

std::string TerminalChaseLines::Section(const CityEscapeManager& manager, const std::string& levelName) {
    const PlayerController* player = manager.playerController;
    if (player == nullptr) return {};
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", manager.gameTimer);
    std::string text = "Chase: " + levelName + " " + Metres(player->distance()) + "/" + Metres(manager.TotalDistance()) + " m " + time + "\n";
    int place = 0;
    for (const BaseCar* car : manager.playerRank)
        text += "  " + std::to_string(++place) + ") " + NameOf(*car, player) + " " + Metres(car->distance()) + " m " + Lane(*car) + "\n";
    const float x = player->Position().x;
    if (const PoliceCar* police = manager.policeCar) {
        text += "  police " + Gap(police->Position().x - x) + ", " + (police->isRight == player->isRight ? "your lane" : "other lane") + "\n";
    }
    const PedestrianCar* next = nullptr;
    for (const PedestrianCar* car : manager.obstacles)
        if (car != nullptr && car->Position().x >= x && (next == nullptr || car->Position().x < next->Position().x)) next = car;
    if (next != nullptr) text += "  traffic " + Gap(next->Position().x - x) + ", " + Lane(*next) + "\n";
    return text;
}

std::string TerminalChaseLines::Section() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    auto* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
    CityEscape* level = chase == nullptr ? nullptr : CityEscapeComponentSystem::GetCurrent(*chase);
    if (level == nullptr || !level->isShow) return {};
    CityEscapeView* view = CityEscapeViewSystem::Of(level);
    const CityEscapeManager* manager = view == nullptr ? nullptr : view->cityEscapeManager.Get();
    if (manager == nullptr) return {};
    return Section(*manager, L10NHelper::GetValue(level->DocData().Name));
}

} // namespace Quarvel
