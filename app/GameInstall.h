#pragma once
// Puts the game together before it boots: the code loader's list of registration functions, the
// start-up chain's hooks into the folders above core, and the console commands.
#include "core/CodeLoader.h"

#include <string>
#include <vector>

namespace Platform {
class Console;
class Host;
} // namespace Platform

namespace Quarvel {
class EntityScene;
} // namespace Quarvel

namespace Vorlane {

// The registration functions of the tables and the game's folders, in subsystem order.
const std::vector<Quarvel::CodeLoader::Registration>& GameRegistrations();

// The registrations, the start-up hooks and the engine behaviours that templates name. Call it
// before the entry object wakes; calling it again before a second boot in one process is harmless.
void InstallGame();

// The start-up's first-run step: unless the player unit has had them (its HasCreatCar flag),
// sets the flag and puts one speed-up prop into the bag. True when they were given now.
bool GiveFirstRunGifts(Quarvel::EntityScene& clientScene);

// The start-up hooks the game left empty, one line each ("start-up hook X is empty: its step is
// skipped"), or one line saying that all are filled; for `--trace`.
std::vector<std::string> DescribeStartupHooks();

// The debug console commands of the subsystems that exist.
void RegisterConsoleCommands(Platform::Console& console);
// Runs the console's queued lines at the input step of every frame once the start-up has
// finished (the commands act on the running game). Returns the frame hook's id.
int AttachConsole(Platform::Host& host, Platform::Console& console);

} // namespace Vorlane
