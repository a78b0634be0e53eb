#pragma once
// Boots the whole game the way the executable does, on a fresh headless platform host: the save
// folder a temporary one, the data folder the build wrote (DataDir: VORLANE_DATA, which ctest
// sets, else <build>/data), frames of 1/60 s on a fake clock. A restart quits (which writes the
// save), tears the game and the host down and boots again in the same process on the written file.
//
//     HeadlessGame game;
//     ASSERT_TRUE(game.Boot());
//     game.RunFrames(60);
//     ASSERT_TRUE(game.Restart());
#include "support/TempFolder.h"

#include "platform/Console.h"
#include "platform/Host.h"
#include "platform/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarvel {
class TypeRegistry;
}

namespace TestSupport {

class HeadlessGame {
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs on each new host before its first frame (frame hooks of a test go here).
    std::function<void(Platform::Host&)> beforeBoot;
    // The data folder; DataDir() unless set before Boot.
    std::string dataFolder;
    // The beginner guide starts on a fresh save as in the game only when set; otherwise it counts
    // as done before the first window shows, so that no guide mask covers the screen.
    bool beginnerGuide = false;
    // The dialog guide runs on a fresh save only when set (and then only with the beginner guide);
    // otherwise it has ended before the first window shows.
    bool dialogGuide = false;
    // Registrations of a test, after the game's own (handlers that record what the game does).
    std::vector<void (*)(Quarvel::TypeRegistry&)> extraRegistrations;

    // Installs the game, makes a host and a console and runs the two frames up to the wake of the
    // entry object. True when the entry object woke and started without an error escaping.
    bool Boot();
    void RunFrames(int n);
    // Quits, tears down and boots again on the same save folder.
    bool Restart();
    // Quits (the save is written) and tears the game and the host down.
    void Shutdown();
    bool Running() const { return host_ != nullptr; }

    Platform::Host& Host() { return *host_; }
    Platform::Console& Console() { return *console_; }
    // What the console printed since the fixture was made.
    const std::vector<std::string>& ConsoleOutput() const { return consoleOutput_; }
    // Every line logged since the fixture was made.
    Platform::LogCapture& Log() { return log_; }

    const std::string& SaveFolder() const { return saveFolder_.Path(); }
    std::string SaveFilePath(int slot = 1) const;

    // The start-up milestones of the current boot, in order.
    const std::vector<std::string>& Milestones() const;
    // The position of the first milestone that starts with `prefix`, or -1.
    int MilestoneIndex(std::string_view prefix) const;
    bool Finished() const;
    // Runs frames (at most 600) until the start-up has finished; true when it has.
    bool RunUntilStarted();
    // Stops the idle payments, so the world's flying income texts no longer tween.
    void StopIdlePayments();

private:
    void TearDown();

    Platform::LogCapture log_;
    TempFolder saveFolder_;
    std::string previousSaveFolder_;
    std::string previousDataFolder_;
    std::vector<std::string> consoleOutput_;
    std::unique_ptr<Platform::Console> console_;
    std::unique_ptr<Platform::Host> host_;
};

} // namespace TestSupport
