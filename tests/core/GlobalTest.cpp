/*
 * Runs the start of the game on a Platform::Host, from scene load to quit, and checks what the
 * Launcher and Global components leave registered. The fixture describes a "Launch" and a "Game"
 * scene as callbacks, replaces the code loader's registrations with a function that counts or one
 * that throws, and sends saves to a temporary folder. A test then loads a scene and runs frames
 * one by one, as the wake of Global comes with a frame and not with the load call.
 */
#include "core/CodeLoader.h"
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/Game.h"
#include "core/Global.h"
#include "core/NumberFormat.h"
#include "core/IdGenerator.h"
#include "core/KivTask.h"
#include "core/ObjectPool.h"
#include "core/TimeInfo.h"
#include "core/TimerComponent.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace Quarvel;

namespace {
// Shared by the whole process, as CountStart is a plain function with no fixture to write to;
// SetUp puts it back to 0.
int g_starts = 0;
// Stands for the folders above core: the code loader calls it once per start.
void CountStart(TypeRegistry&) { ++g_starts; }
void FailStart(TypeRegistry&) { throw std::runtime_error("no tables"); }

class GlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Reset();
        g_starts = 0;
        // Has to be in place before a scene is loaded, since the start calls it. TearDown empties
        // the list again, as it outlives the fixture.
        CodeLoader::SetRegistrations({&CountStart});
        // The start writes a fresh save.
        previousSaveFolder = Platform::FileStore::DefaultSaveFolder();
        Platform::FileStore::SetSaveFolder(saveFolder.Path());
        host = std::make_unique<Platform::Host>();
        host->RegisterScene("Launch", [](Platform::Host& h) { h.CreateNode("Launcher")->AddComponent<Launcher>(); });
        host->RegisterScene("Game", [](Platform::Host& h) {
            h.CreateNode("Global")->AddComponent<Global>()->gameShortenedName = "vl";
        });
    }
    void TearDown() override {
        // The host goes first, so what it owns is destroyed while the Game singletons still exist.
        // The settings that outlive a test are put back after that.
        host.reset();
        CodeLoader::SetRegistrations({});
        KivTaskBase::ExceptionHandler = nullptr;
        Game::Reset();
        Entity::CollectGarbage();
        Platform::FileStore::SetSaveFolder(previousSaveFolder);
    }
    TestSupport::TempFolder saveFolder;
    std::string previousSaveFolder;
    std::unique_ptr<Platform::Host> host;
};
} // namespace

TEST_F(GlobalTest, LauncherLoadsGameAndEntryRegistersTheEntrySingletonsOnce) {
    // The test does not load "Game" itself; the Launcher does. One frame gets as far as the
    // request, and the second wakes Global.
    host->LoadScene("Launch");
    host->RunFrames(1);
    EXPECT_EQ(Global::Instance(), nullptr); // the wake follows the load request
    host->RunFrames(1);
    ASSERT_NE(Global::Instance(), nullptr);
    EXPECT_EQ(host->Find("/Global"), Global::Instance()->SelfTransform);
    EXPECT_NE(TimeInfo::Instance(), nullptr);
    EXPECT_NE(ObjectPool::Instance(), nullptr);
    EXPECT_NE(IdGenerator::Instance(), nullptr);
    EXPECT_NE(EntityEventSystem::Instance(), nullptr);
    EXPECT_NE(TimerComponent::Instance(), nullptr);
    EXPECT_NE(CodeLoader::Instance(), nullptr);
    EXPECT_EQ(g_starts, 1);
    EXPECT_FALSE(Global::Instance()->StartupFailed());

    // A second entry object woken while one is registered does nothing.
    Global* first = Global::Instance();
    // Taken before the second Global is added, so that any extra registration would show as a
    // difference.
    const size_t singletons = Game::SingletonCount();
    host->Find("/Global")->AddChild("Other")->AddComponent<Global>();
    EXPECT_EQ(Global::Instance(), first);
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(Game::SingletonCount(), singletons);

    // The entry object survives another scene load.
    host->LoadScene("Launch");
    host->RunFrames(1);
    EXPECT_EQ(Global::Instance(), first);

    host->Quit();
    // Quitting must close the game too, before TearDown resets it.
    EXPECT_EQ(Game::SingletonCount(), 0u);
    EXPECT_EQ(TimeInfo::Instance(), nullptr);
}

TEST_F(GlobalTest, FailingStartIsReportedAndEmptyShortNameLogsAnError) {
    // Replaces the counting registration, and must come before the load that starts the game.
    CodeLoader::SetRegistrations({&FailStart});
    Platform::LogCapture log;
    host->LoadScene("Game");
    host->RunFrames(1);
    // Global stays registered after a failed start, so the failure can be asked for.
    ASSERT_NE(Global::Instance(), nullptr);
    EXPECT_TRUE(Global::Instance()->StartupFailed());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "no tables"), 1);

    // The error belongs to the call that reads the name: an empty one is returned as it is and
    // logged.
    Global::Instance()->gameShortenedName.clear();
    EXPECT_EQ(Global::Instance()->GameShortenedName(), "");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "游戏缩写名没有配置，Quarvel.Global配置正式缩写名"), 1);
}

TEST_F(GlobalTest, TheWakeTakesTheDevicesDecimalSeparator) {
    // Set before the scene loads, because the wake is what takes the value over.
    host->SetDecimalSeparator(",");
    host->LoadScene("Game");
    host->RunFrames(1);
    EXPECT_EQ(NumberFormat::CurrentDecimalSeparator(), ",");
    EXPECT_EQ(NumberFormat::ToCurrentText(1.5), "1,5");
    // The separator outlives the test and TearDown does not restore it, so it is put back here.
    // EXPECT failures above do not prevent this line from running.
    NumberFormat::SetCurrentDecimalSeparator(".");
}
