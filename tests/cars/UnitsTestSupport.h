#pragma once
// The unit scaffolding tests: fake AI handlers, skill actions and a status-effect handler the
// tests register, and a fixture with a fake clock stepped one frame per host frame.
#include "CarsTestSupport.h"

#include "cars/dormant/AStatusEffectHandler.h"
#include "cars/dormant/AUnitAIHandler.h"
#include "cars/dormant/ASkillAction.h"
#include "core/TimeScaleComponent.h"
#include "core/TypeRegistry.h"
#include "platform/Host.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UnitsTest {

// What the fakes saw, in order.
struct Started {
    std::string name;
    std::shared_ptr<Quarvel::KivCancellationToken> token;
};
// The Check result each fake AI handler gives, by class name (0 = applies; absent = 1).
std::map<std::string, int>& AICheckResults();
std::vector<Started>& AIStarted();
std::vector<Started>& SkillStarted();
// "run <configId>" for each fan-out the fake effect handler saw.
std::vector<std::string>& EffectRuns();

// The status-effect events as handled: "apply <unit id>", "remove <unit id>", "heal <unit id> <value>",
// "timer start <effect configId>".
std::vector<std::string>& EffectEvents();
// While set, the stop-attack apply handler waits for OpenApply.
void HoldApply(bool hold);
void OpenApply();

// Called by the cars fixture's registration.
void RegisterUnitsTestTypes(Quarvel::TypeRegistry& r);

inline constexpr int32_t HealingEffect = 1;
inline constexpr int32_t StopAttackEffect = 2;
inline constexpr int32_t SelfRemovingEffect = 3; // removes itself when a unit spawns
inline constexpr int32_t CountingEffect = 4;     // counts the spawns it sees
inline constexpr int32_t UnknownHandlerEffect = 5;
inline constexpr int32_t AIRow = 7;
inline constexpr int32_t BrokenAIRow = 8; // names a class nobody registered
inline constexpr int32_t SkillRow = 3;
inline constexpr int32_t PlainUnitId = 101;

class UnitsFixture : public CarsTest::CarsFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The test rows: the car row with `aiId`, the AI, skill and status-effect rows.
    void UseTestRows(int32_t aiId = 0);
    void Frames(int n, double dt = 1.0 / 60.0) { host->RunFrames(n, dt); }
    void Seconds(int n) { Frames(n, 1.0); }
    // Writes the save and boots again; the test rows are put back.
    void RebootWithRows();
    Quarvel::Unit& Fighter(int32_t hp, int32_t maxHp);
    Quarvel::ScaleTimerComponent& Unscaled() { return *Quarvel::TimeScaleComponent::Instance->UnscaleTimerComponent; }

    std::unique_ptr<Platform::Host> host;
    int32_t rowsAIId = 0;
};

} // namespace UnitsTest
