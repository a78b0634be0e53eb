/*
 * Polls the game for the early gates and keeps the second at which each was first seen open.
 * IsOpen reads a gate's state afresh on each call and stores nothing; GateTimes::Update asks it
 * about the gates that still have no time and records those that answer yes. The times, names and
 * loops meet through the enum's integer values, so Gate must stay numbered from 0 without gaps and
 * GateCount must match it.
 */
#include "IdleGates.h"

#include "ads/InGameStoreComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShopComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "guides/TurntableComponent.h"
#include "stages/ChapterComponent.h"
#include "tables/Tables.h"

namespace IdleSim {

using namespace Quarvel;

namespace {

bool FeatureOpen(const WrapFeatureComponent* gate) { return gate != nullptr && WrapFeatureComponentSystem::IsActivate(*gate); }

// The first opponent of the first chapter's first stage, at the speed the map shows for it.
float FirstOpponentSpeed() {
    const Tables& t = ItemHelper::LoadedTables();
    const DocChapter* chapter = t.TbChapter.GetOrDefault(t.TbStageConfig.FirstChapterId);
    const DocStage* stage = chapter != nullptr ? t.TbStage.GetOrDefault(chapter->StartId) : nullptr;
    const DocSubStage* race = stage != nullptr ? t.TbSubStage.GetOrDefault(stage->StartId) : nullptr;
    const DocUnit* enemy = race != nullptr ? t.TbUnit.GetOrDefault(race->EnemyId) : nullptr;
    // A missing row anywhere along the chain passes null down to here and gives 0, so a car with
    // any speed above 0 then counts as faster.
    return enemy != nullptr ? enemy->StageRaceSpeed * t.TbStageConfig.RecommendedLevelSpeedMul : 0;
}

bool CarBeatsFirstOpponent(EntityScene& client) {
    const Unit* car = UnitHelper::GetMyCar(client);
    const EntityScene* scene = car != nullptr ? EntitySceneHelper::DomainScene(*car) : nullptr;
    // The comparison is strict: a car exactly as fast as the opponent does not open the gate.
    return scene != nullptr && UnitHelper::GetUnitSpeedWithoutTap(*scene, car->Id) > FirstOpponentSpeed();
}

} // namespace

const char* GateName(Gate gate) {
    switch (gate) {
    case Gate::Workshop: return "workshop";
    case Gate::Map: return "map";
    case Gate::FirstRace: return "first-race";
    case Gate::Chase: return "chase";
    case Gate::Store: return "store";
    case Gate::Turntable: return "turntable";
    }
    return "?";
}

bool IsOpen(Gate gate, EntityScene& client) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(client);
    // Without a current scene every gate reads as closed, even the store and the turntable, which
    // are looked up on the client scene.
    if (current == nullptr) return false;
    switch (gate) {
    case Gate::Workshop: {
        const WorkShopComponent* shops = WorkShopComponentSystem::Of(*current);
        return shops != nullptr && WorkShopComponentSystem::IsActivate(*shops);
    }
    case Gate::Map: {
        const auto* chapters = current->GetComponent<ChapterComponent>();
        return chapters != nullptr && ChapterComponentSystem::IsActive(*chapters);
    }
    // The map is asked first, so the car's speed is not worked out while the map is closed.
    case Gate::FirstRace: return IsOpen(Gate::Map, client) && CarBeatsFirstOpponent(client);
    case Gate::Chase: {
        const CityEscapeComponent* chase = current->GetComponent<CityEscapeComponent>();
        return chase != nullptr && CityEscapeComponentSystem::CanEnter(*chase);
    }
    case Gate::Store: {
        const auto* store = client.GetComponent<InGameStoreComponent>();
        return store != nullptr && InGameStoreComponentSystem::IsActivate(*store);
    }
    case Gate::Turntable: {
        const TurntableComponent* turntable = TurntableComponentSystem::Of(client);
        return turntable != nullptr && FeatureOpen(TurntableComponentSystem::GetFeature(*turntable));
    }
    }
    return false;
}

std::string GateTimes::Update(EntityScene& client, long now) {
    std::string opened;
    for (int i = 0; i < GateCount; ++i) {
        // A recorded time is final: a gate that closes again keeps its first second and is not
        // announced twice. If workshop and map are both first seen open at 95, both store 95 and
        // the result is "workshop, map".
        if (second[i] >= 0 || !IsOpen(static_cast<Gate>(i), client)) continue;
        second[i] = now;
        opened += std::string(opened.empty() ? "" : ", ") + GateName(static_cast<Gate>(i));
    }
    return opened;
}

std::string GateTimes::Summary() const {
    std::string text;
    for (int i = 0; i < GateCount; ++i)
        text += std::string(i > 0 ? ", " : "") + GateName(static_cast<Gate>(i)) + " " + (second[i] < 0 ? "-" : std::to_string(second[i]));
    return text;
}

} // namespace IdleSim
