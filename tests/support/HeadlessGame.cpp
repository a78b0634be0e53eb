/*
 * Runs the complete game inside a test process by changing process-wide state such as the clock
 * and the folders, which the destructor puts back. Boot is the centre: it tears down whatever ran
 * before, sets folders and guide variables, installs the game, then makes the console and host and
 * runs two frames. Restart and Shutdown share TearDown, so the save written on quitting is found
 * by the next Boot in the same temporary folder. Until Boot has made a host, RunFrames does
 * nothing.
 */
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"

#include "app/Boot.h"
#include "app/GameInstall.h"
#include "app/ShowWindowEventBeginnerGuideOff.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/Entity.h"
#include "core/Game.h"
#include "core/Global.h"
#include "core/KivTask.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/ResourceFolder.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace TestSupport {

namespace fs = std::filesystem;

namespace {
// 2026-03-02 10:00:00 UTC: a fixed start, so that runs repeat.
constexpr int64_t FakeStartMs = 1772445600000;
} // namespace

HeadlessGame::HeadlessGame()
    : dataFolder(DataDir()), saveFolder_("vorlane-save"), previousSaveFolder_(Platform::FileStore::DefaultSaveFolder()),
      previousDataFolder_(Platform::ResourceFolder::DataDirectory()) {
    Platform::Clock::SetFake(FakeStartMs);
}

HeadlessGame::~HeadlessGame() {
    // Must come first: quitting writes the save, and the save folder has to be the temporary one
    // until that is done.
    TearDown();
    Quarvel::StartupServices::Reset();
    Quarvel::CodeLoader::SetRegistrations({});
    Quarvel::StartupMilestones::SetSink(nullptr);
    Platform::FileStore::SetSaveFolder(previousSaveFolder_);
    Platform::ResourceFolder::SetDataDirectory(previousDataFolder_);
    Platform::Clock::UseReal();
}

bool HeadlessGame::Boot() {
    TearDown();
    if (dataFolder.empty()) {
        ADD_FAILURE() << "no data folder to boot on";
        return false;
    }
    // A clean process: the entry object adds its error log to the task exception handler, and
    // this boot's milestones are its own from its first frame on.
    Quarvel::KivTaskBase::ExceptionHandler = nullptr;
    Quarvel::StartupMilestones::Clear();
    Quarvel::Game::Reset();
    Quarvel::Entity::CollectGarbage();
    Platform::ResourceFolder::SetDataDirectory(dataFolder);
    Platform::FileStore::SetSaveFolder(saveFolder_.Path());
    // The environment belongs to the process, so the variable is cleared as well as set; otherwise
    // an "off" left by an earlier fixture would carry over into this boot.
    if (beginnerGuide)
        unsetenv(Vorlane::BeginnerGuideVariable);
    else
        setenv(Vorlane::BeginnerGuideVariable, "off", 1);
    if (dialogGuide)
        unsetenv(Vorlane::DialogGuideVariable);
    else
        setenv(Vorlane::DialogGuideVariable, "off", 1);
    Vorlane::InstallGame();
    // The list is handed over whole, so it is built again from the game's own registrations, with
    // the guide-off one added when DialogGuideOff() holds, and the test's come last.
    if (!extraRegistrations.empty()) {
        std::vector<Quarvel::CodeLoader::Registration> registrations = Vorlane::GameRegistrations();
        if (Vorlane::DialogGuideOff()) registrations.push_back(&Vorlane::RegisterBeginnerGuideOff);
        registrations.insert(registrations.end(), extraRegistrations.begin(), extraRegistrations.end());
        Quarvel::CodeLoader::SetRegistrations(std::move(registrations));
    }

    console_ = std::make_unique<Platform::Console>();
    // Each line is copied, since the view need not outlive the call. The list is not cleared here,
    // so it spans restarts.
    console_->SetOutput([this](std::string_view line) { consoleOutput_.emplace_back(line); });
    Vorlane::RegisterConsoleCommands(*console_);

    host_ = std::make_unique<Platform::Host>();
    host_->SetFrameDelta(FrameSeconds);
    Vorlane::AttachConsole(*host_, *console_);
    Vorlane::RegisterScenes(*host_);
    if (beforeBoot) beforeBoot(*host_);
    host_->LoadScene("Launch");
    // The launcher wakes and asks for "Game"; then the entry object wakes.
    host_->RunFrames(2, FrameSeconds);
    Quarvel::Global* global = Quarvel::Global::Instance();
    // A null instance means the entry object never woke within the two frames.
    return global != nullptr && !global->StartupFailed();
}

void HeadlessGame::RunFrames(int n) {
    if (host_) host_->RunFrames(n, FrameSeconds);
}

bool HeadlessGame::Restart() {
    Shutdown();
    return Boot();
}

void HeadlessGame::Shutdown() { TearDown(); }

void HeadlessGame::TearDown() {
    // Without a host the quit is skipped, so repeated calls are fine, and a game that quit by
    // itself is not quit twice. The host goes before the console attached to it.
    if (host_) {
        if (!host_->HasQuit()) host_->Quit();
        host_.reset();
    }
    console_.reset();
    Quarvel::Game::Reset();
    Quarvel::Entity::CollectGarbage();
    Quarvel::KivTaskBase::ExceptionHandler = nullptr;
}

std::string HeadlessGame::SaveFilePath(int slot) const {
    return (fs::path(SaveFolder()) / ("SaveFile" + std::to_string(slot) + ".data")).string();
}

const std::vector<std::string>& HeadlessGame::Milestones() const { return Quarvel::StartupMilestones::All(); }

int HeadlessGame::MilestoneIndex(std::string_view prefix) const {
    const auto& all = Milestones();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].starts_with(prefix)) return static_cast<int>(i);
    return -1;
}

bool HeadlessGame::Finished() const { return Quarvel::StartupMilestones::Finished(); }

bool HeadlessGame::RunUntilStarted() {
    // The limit of 600 frames at 1/60 s is 10 s of game time; a start-up that has already finished
    // runs no frame.
    for (int i = 0; i < 600 && !Finished(); ++i) RunFrames(1);
    return Finished();
}

void HeadlessGame::StopIdlePayments() {
    // Walks from client scene 1 to its current scene, world and income component; a missing link
    // makes the call do nothing.
    Quarvel::EntityScene* client = Quarvel::ClientSceneManagerComponentSystem::Get(1);
    Quarvel::EntityScene* current = client == nullptr ? nullptr : Quarvel::CurrentScenesComponentSystem::CurrentScene(*client);
    Quarvel::WorldComponent* worlds = current == nullptr ? nullptr : Quarvel::WorldComponentSystem::Of(*current);
    if (Quarvel::IdleInComeComponent* income = worlds == nullptr ? nullptr : Quarvel::WorldComponentSystem::GetInCome(*worlds))
        Quarvel::IdleInComeComponentSystem::StopAction(*income);
}

} // namespace TestSupport
