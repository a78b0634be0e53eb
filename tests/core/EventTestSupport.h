#pragma once
// What the event and life-cycle tests share: a trace of what ran, gates that handlers park on,
// and fixtures over a booted core with the root scene at hand.
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/FrameAllocator.h"
#include "core/KivTask.h"
#include "core/Root.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace EventTestSupport {

// Lines the test's systems and handlers write, in the order they ran.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Waits that handlers park on, opened by the test.
inline std::vector<Quarvel::KivTaskCompleter<>>& Gates() {
    static std::vector<Quarvel::KivTaskCompleter<>> gates;
    return gates;
}
inline Quarvel::KivTask<> Gate() {
    Quarvel::KivTask<> task = Quarvel::KivTask<>::Create(true);
    Gates().push_back(task.Completer());
    return task;
}
inline void OpenGate(size_t i) { std::exchange(Gates()[i], {}).SetResult(); }

// A booted core (TestSupport::CoreTest) with the root scene and the event system at hand; the
// trace starts empty.
class SceneTest : public TestSupport::CoreTest {
protected:
    void SetUp() override {
        Trace().clear();
        CoreTest::SetUp();
        scene = Quarvel::Root::Instance()->EntityScene();
        events = Quarvel::EntityEventSystem::Instance();
    }

    Quarvel::EntityScene* scene = nullptr;
    Quarvel::EntityEventSystem* events = nullptr;
};

// A SceneTest whose handlers may park on gates: the gates still closed at the end are opened,
// and by then every handler routine must have finished (its frame freed).
class HandlerTest : public SceneTest {
protected:
    void SetUp() override {
        Gates().clear();
        liveFrames = Quarvel::FrameAllocator::LiveBlocks();
        SceneTest::SetUp();
    }
    void TearDown() override {
        for (Quarvel::KivTaskCompleter<>& gate : Gates())
            if (gate) std::exchange(gate, {}).SetResult();
        SceneTest::TearDown();
        EXPECT_EQ(Quarvel::FrameAllocator::LiveBlocks(), liveFrames) << "a handler routine never finished";
    }

    size_t liveFrames = 0;
};

} // namespace EventTestSupport
