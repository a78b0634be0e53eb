#pragma once
// The whole game booted on a headless host with a fresh save, as the executable boots it, up to
// "start-up finished", and torn down with the benchmark that made it. Logs go nowhere.
#include "app/Boot.h"
#include "app/GameInstall.h"
#include "core/CodeLoader.h"
#include "core/Entity.h"
#include "core/Game.h"
#include "core/KivTask.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "support/TableAssets.h"

#include <filesystem>
#include <memory>
#include <string>

namespace BenchSupport {

class BootedGame {
public:
    static constexpr double Frame = 1.0 / 60;
    // 2026-03-02 10:00:00 UTC, as the tests start.
    static constexpr int64_t FakeStartMs = 1772445600000;

    explicit BootedGame(const std::string& folderName) : folder_(std::filesystem::temp_directory_path() / folderName) {
        Platform::SetLogSink([](Platform::LogLevel, std::string_view) {});
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Platform::ResourceFolder::SetDataDirectory(TestSupport::DataDir());
        Platform::FileStore::SetSaveFolder(folder_.string());
        Platform::Clock::SetFake(FakeStartMs);
        Quarvel::KivTaskBase::ExceptionHandler = nullptr;
        Quarvel::Game::Reset();
        Quarvel::Entity::CollectGarbage();
        // A benchmark runs its function more than once: each game starts its own milestones.
        Quarvel::StartupMilestones::Clear();
        Vorlane::InstallGame();
        host_ = std::make_unique<Platform::Host>();
        host_->SetFrameDelta(Frame);
        Vorlane::RegisterScenes(*host_);
        host_->LoadScene("Launch");
        for (int i = 0; i < 600 && !Quarvel::StartupMilestones::Finished(); ++i) Frames(1);
    }
    ~BootedGame() {
        if (host_ && !host_->HasQuit()) host_->Quit();
        host_.reset();
        Quarvel::Game::Reset();
        Quarvel::Entity::CollectGarbage();
        Quarvel::KivTaskBase::ExceptionHandler = nullptr;
        Quarvel::StartupServices::Reset();
        Quarvel::CodeLoader::SetRegistrations({});
        Platform::Clock::UseReal();
        Platform::SetLogSink({});
        std::filesystem::remove_all(folder_);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    void Frames(int n) { host_->RunFrames(n, Frame); }
    Platform::Host& Host() { return *host_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Platform::Host> host_;
};

} // namespace BenchSupport
