#pragma once
// A chase set up the way the chase scene view sets one up: the rivals and the police matched, the
// level's map object made, the car views of the player and the rivals loaded under its spawn
// parent, the chase camera shown and the manager initialised. Until the scene view comes, the
// simulator and the tests set their runs up through it.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class CityEscape;
class CityEscapeManager;

struct EscapeRun {
    Platform::Handle<Platform::Node> map;
    Platform::Handle<CityEscapeManager> manager;
};

class EscapeRunSetup {
public:
    // Null manager, with the reason logged, when the map has no manager or a car cannot start.
    static KivTask<EscapeRun> Prepare(Ref<CityEscape> level);
    // The run's cars go back to the pool, the map object goes.
    static void TearDown(CityEscape& level, EscapeRun& run);
    // The chase camera off and the map object gone.
    static void Release(EscapeRun& run);
};

} // namespace Quarvel
