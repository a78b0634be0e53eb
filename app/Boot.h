#pragma once
// Builds the engine scenes of the game on the platform host: "Launch" with the launcher, and
// "Game" with the entry object at "/Global", its window-layer roots and the console gesture.
#include "FrontEndChoice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform {
class Host;
class TestAdvert;
} // namespace Platform

namespace Vorlane {

void RegisterScenes(Platform::Host& host);

// The executable's flags.
struct BootOptions {
    std::optional<long> frames;
    std::string dataDir;
    std::string saveDir;
    bool trace = false;
    bool console = false;
    std::string script;
    std::optional<FrontEnd> frontEnd; // --window, --terminal or --headless
    std::string screenshot;
    // --adverts: every advert of the run watched, skipped or failed, or none ever ready.
    enum class Adverts { Watch, Skip, Fail, None };
    std::optional<Adverts> adverts;
    std::optional<uint32_t> seed; // --seed: the game's random draws repeat
};

// Seeds the game's random generator with --seed, when given (it wins over VORLANE_SEED).
void ApplySeed(const BootOptions& options);

// Reads the flags into `options`. Returns the exit status to stop with (0 after --help, 2 for a
// bad flag, with the reason and the usage on standard error), or nothing to go on.
std::optional<int> ParseFlags(int argc, const char* const* argv, BootOptions& options);

// The device's adverts for the run: with --adverts each one ends as asked, 3 s after it began (or
// none is ever ready); without, a front end plays the test advert, returned here, and a run
// without one has no advert.
std::unique_ptr<Platform::TestAdvert> SetUpAdverts(Platform::Host& host, const BootOptions& options, bool frontEnd);

// Whether the run that just ended tried to save and never managed to (its exit status is then 1).
bool EverySaveFailed();

} // namespace Vorlane
