#pragma once
// What the feature fixtures share on a headless game: handlers that write the events of a
// feature to the fixture's own trace, the client and current scenes, the start to "start-up
// finished", and tables swapped in while the game runs.
//
//     struct Traced { static void Add(const auto& e) { Trace().push_back(Describe(e)); } };
//     r.Event<TestSupport::TraceEvent<Traced, ShowRaceEvent>>();
#include "support/HeadlessGame.h"

#include "core/AEvent.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "platform/ResourceFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport {

// Hands each event to Sink::Add; a fixture keeps its own trace, as the registrations of
// several fixtures stay side by side in one test process.
template <class Sink, class E>
class TraceEvent final : public Quarvel::AEvent<E> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, E e) override {
        Sink::Add(e);
        co_return;
    }
};

// How often the trace holds the entry.
int CountIn(const std::vector<std::string>& trace, const std::string& entry);

// Boots the game and runs it to "start-up finished"; false when either fails.
bool StartGame(HeadlessGame& game);

Quarvel::EntityScene& ClientScene();
Quarvel::EntityScene& CurrentScene();

// The running game loads these assets in place of its tables. The tables before stay alive to
// the end of the process: views and tasks may still read them.
void SwapTables(const std::vector<Platform::ResourceFile>& assets);

// A test on one headless game, shut down after it. Start boots it to "start-up finished" (a
// fixture that adds to the start overrides it), Restart shuts it down and starts again.
class FeatureFixture : public ::testing::Test {
protected:
    void TearDown() override { game.Shutdown(); }

public:
    virtual bool Start() { return StartGame(game); }
    bool Restart() {
        game.Shutdown();
        return Start();
    }
    Quarvel::EntityScene& Client() { return ClientScene(); }
    Quarvel::EntityScene& Current() { return CurrentScene(); }
    void Seconds(double s) { game.RunFrames(static_cast<int>(s * 60 + 0.5)); }

    HeadlessGame game;
};

} // namespace TestSupport
