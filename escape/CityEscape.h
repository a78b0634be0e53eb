#pragma once
// One level of the chase chain: its saved completion, and the units of one run (the police car,
// the rivals drawn at selection, the traffic alive in the run), none of them saved.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

struct DocCityEscape;
struct DocReward;
class CityEscapeComponent;

class CityEscape final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(CityEscape)

public:
    int32_t configId = 0;
    bool isComplete = false; // won at least once
    bool isShow = false;     // its chase scene is shown; not saved
    bool isStart = false;    // a run is under way; not saved
    Ref<Unit> enemyUnit;     // the police car, made once and kept after Hide
    std::vector<int32_t> RandomNpcId;
    std::vector<Ref<Unit>> npcList;
    std::vector<Ref<Unit>> obstacles;
    std::vector<ObstacleType> ObstacleTypes;
    ObstacleType currentObstacleType = ObstacleType::None;

    // Its TbCityEscape row; throws the table's not-found error for an id without one.
    const DocCityEscape& DocData() const;

    KIV_SAVED(9066, &CityEscape::componentsDB, &CityEscape::configId, &CityEscape::childrenDB, &CityEscape::Id,
              &CityEscape::isComplete)
};

class CityEscapeSystem {
public:
    static CityEscapeComponent* GetComponent(const CityEscape& self);
    static Unit* LoadUnit(CityEscape& self);
    // Disposes the rivals of the last drawing, then draws NpcNum distinct entries of the list.
    static const std::vector<Ref<Unit>>& LoadNpcUnit(CityEscape& self);
    static KivTask<> Match(Ref<CityEscape> self);
    // Completes once every handler of ShowCityEscapeEvent has finished.
    static KivTask<> Show(Ref<CityEscape> self);
    static void Hide(CityEscape& self);
    // Win and Lose take one outcome per started run and ignore anything else.
    static void Win(CityEscape& self);
    static void DoWin(CityEscape& self);
    static void Lose(CityEscape& self);
    static void ClearObstacles(CityEscape& self);
    static void ClearNpc(CityEscape& self);
    static void SetObstacleTypes(CityEscape& self);
    static bool HasNext(const CityEscape& self);
    static Unit* CreatePedestrianCarUnit(CityEscape& self);
    static void RemoveObstacleUnit(CityEscape& self, Unit& unit);
    // Never the same type three times running while the pool holds distinct types.
    static ObstacleType GetObstacleType(CityEscape& self);
    static double GetMoneyReward(const CityEscape& self);
    static int32_t GetFinishReward(const CityEscape& self);
    static KivTask<> ClaimReward(Ref<CityEscape> self, std::vector<DocReward> rewards, float mul);

    class CityEscapeAwakeSystem final : public AwakeSystem<CityEscape, int32_t> {
    protected:
        void Awake(CityEscape& self, int32_t configId) override { self.configId = configId; }
    };
    class CityEscapeDestroySystem final : public DestroySystem<CityEscape> {
    protected:
        void Destroy(CityEscape& self) override;
    };
};

} // namespace Quarvel
