#pragma once
// The start of a tool that plays the game headless: the data and save folders, a fake clock at
// `startUtc` (local time UTC), the seed, the game installed; then the boot on a host up to
// "start-up finished" (at most 600 frames).
#include "app/Boot.h"
#include "app/GameInstall.h"
#include "core/RandomGenerator.h"
#include "core/StartupMilestones.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/ResourceFolder.h"

#include <cstdint>
#include <string>

namespace Tools {

inline void PrepareHeadlessGame(const std::string& dataDir, const std::string& saveFolder, int64_t startUtc, uint32_t seed) {
    if (!dataDir.empty()) Platform::ResourceFolder::SetDataDirectory(dataDir);
    Platform::FileStore::SetSaveFolder(saveFolder);
    Platform::Clock::SetFake(startUtc);
    Platform::Clock::SetLocalOffset(0);
    Quarvel::RandomGenerator::SetSeed(seed);
    Vorlane::InstallGame();
}

// True when the start-up finished.
inline bool BootToStartupFinished(Platform::Host& host, double frameSeconds) {
    Vorlane::RegisterScenes(host);
    host.LoadScene("Launch");
    host.RunFrames(2);
    for (int i = 0; i < 600 && !Quarvel::StartupMilestones::Finished(); ++i) host.RunFrames(1, frameSeconds);
    return Quarvel::StartupMilestones::Finished();
}

} // namespace Tools
