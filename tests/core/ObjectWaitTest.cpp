/*
 * Drives waits on an ObjectWait component through each way they can end: notified, cancelled by a
 * token, destroyed with the component, or refused as a duplicate. Start launches a routine that
 * suspends on the wait and writes its result into an Outcome. Notify, Cancel and Dispose resume
 * that routine before they return, so the tests can assert right after the call. At most one wait
 * per type can be pending, so a test must end one before it starts the next of that type.
 */
#include "core/EntityScene.h"
#include "core/KivCancellationToken.h"
#include "core/ObjectWait.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Quarvel;

namespace {

// While both members keep their defaults the wait is still pending; a finished wait sets exactly
// one of them.
struct Outcome {
    std::optional<int32_t> error;
    bool failed = false;
};

// The task is taken by value so that it lives in the routine's own frame across the suspension.
// Cancel and destroy arrive as ordinary results in Error; only an exception sets `failed`.
template <class T>
KivVoid Await(KivTask<T> wait, Outcome* outcome) {
    try {
        T result = co_await std::move(wait);
        outcome->error = result.Error;
    } catch (const std::exception&) {
        outcome->failed = true;
    }
}

// Resumes with the first result and at once waits again for the same type.
KivVoid AwaitTwice(Ref<ObjectWait> wait, std::vector<int32_t>* errors) {
    Wait_RateShow first = co_await ObjectWaitSystem::Wait<Wait_RateShow>(wait);
    errors->push_back(first.Error);
    Wait_RateShow second = co_await ObjectWaitSystem::Wait<Wait_RateShow>(wait);
    errors->push_back(second.Error);
}

class ObjectWaitTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override { RegisterTime(r); }
    void SetUp() override {
        TestSupport::CoreTest::SetUp();
        // The base fixture has to be set up first, because the component is added to the scene
        // that Root provides.
        wait = Ref<ObjectWait>(Root::Instance()->EntityScene()->AddComponent<ObjectWait>());
        // A 17th Start in one test would reallocate the vector and leave earlier routines with
        // dangling pointers.
        outcomes.reserve(16);
    }
    void TearDown() override {
        // The reference is dropped while the base fixture is still up, before its own teardown
        // runs.
        wait = nullptr;
        TestSupport::CoreTest::TearDown();
    }
    template <class T>
    Outcome* Start(KivCancellationToken* token = nullptr) {
        outcomes.emplace_back();
        Await(ObjectWaitSystem::Wait<T>(wait, token), &outcomes.back());
        return &outcomes.back();
    }

    Ref<ObjectWait> wait;
    std::vector<Outcome> outcomes; // reserved: the routines keep pointers into it
};

} // namespace

TEST_F(ObjectWaitTest, NotifyResumesTheWaiterOnceAndASecondNotifyDoesNothing) {
    Outcome* guide = Start<Wait_BeginnerGuideStepFinish>();
    Outcome* rate = Start<Wait_RateShow>();
    EXPECT_FALSE(guide->error);
    ObjectWaitSystem::Notify(*wait, Wait_BeginnerGuideStepFinish{});
    EXPECT_EQ(guide->error, WaitTypeError::Success);
    EXPECT_FALSE(rate->error); // another type is left alone
    ObjectWaitSystem::Notify(*wait, Wait_BeginnerGuideStepFinish{});
    // The one entry left is the pending Wait_RateShow.
    EXPECT_EQ(wait->tcss.size(), 1u);

    // A waiter that waits again at once enters a fresh entry.
    std::vector<int32_t> errors;
    Wait_RateShow done{};
    // Ends the wait `rate` began; otherwise the first wait in AwaitTwice would fail as a
    // duplicate.
    ObjectWaitSystem::Notify(*wait, done);
    AwaitTwice(wait, &errors);
    ObjectWaitSystem::Notify(*wait, done);
    // The second wait is entered while Notify is still resuming the first. A single 0 shows that
    // the same Notify did not complete the new entry too.
    EXPECT_EQ(errors, std::vector<int32_t>{0});
    ObjectWaitSystem::Notify(*wait, done);
    EXPECT_EQ(errors, (std::vector<int32_t>{0, 0}));
}

TEST_F(ObjectWaitTest, CancelAndDestroyOutcomes) {
    KivCancellationToken token;
    Outcome* cancelled = Start<Wait_BeginnerGuideStepFinish>(&token);
    Outcome* destroyed = Start<Wait_RateShow>();
    token.Cancel();
    EXPECT_EQ(cancelled->error, WaitTypeError::Cancel);
    EXPECT_FALSE(destroyed->error);

    KivCancellationToken another;
    // The cancelled wait has left its entry, so the type is free to be waited for again.
    Outcome* alsoDestroyed = Start<Wait_BeginnerGuideStepFinish>(&another);
    wait->Dispose();
    EXPECT_EQ(destroyed->error, WaitTypeError::Destroy);
    EXPECT_EQ(alsoDestroyed->error, WaitTypeError::Destroy);
    EXPECT_TRUE(wait->tcss.empty());
    another.Cancel(); // its action was withdrawn with the wait
}

TEST_F(ObjectWaitTest, CancellingAnOldTokenCannotEndANewerWaitOfTheSameType) {
    KivCancellationToken oldToken;
    Outcome* first = Start<Wait_RateShow>(&oldToken);
    ObjectWaitSystem::Notify(*wait, Wait_RateShow{});
    EXPECT_EQ(first->error, WaitTypeError::Success);

    Outcome* second = Start<Wait_RateShow>();
    // The old token's wait is already over. Cancelling by type alone would end the second wait
    // here.
    oldToken.Cancel();
    EXPECT_FALSE(second->error);
    ObjectWaitSystem::Notify(*wait, Wait_RateShow{});
    EXPECT_EQ(second->error, WaitTypeError::Success);
}

TEST_F(ObjectWaitTest, ASecondWaitOfAPendingTypeFailsAndTheFirstStays) {
    Outcome* first = Start<Wait_RateShow>();
    Outcome* duplicate = Start<Wait_RateShow>();
    // The refusal reaches the routine as an exception, and the entry of the first wait stays in
    // place.
    EXPECT_TRUE(duplicate->failed);
    EXPECT_FALSE(first->error);
    ObjectWaitSystem::Notify(*wait, Wait_RateShow{});
    EXPECT_EQ(first->error, WaitTypeError::Success);

    // A token cancelled already ends the wait at once, without an entry.
    KivCancellationToken token;
    token.Cancel();
    Outcome* late = Start<Wait_RateShow>(&token);
    EXPECT_EQ(late->error, WaitTypeError::Cancel);
    EXPECT_TRUE(wait->tcss.empty());
}

namespace {
// Owns the token inside its own memory, so collecting the window destroys the token as well.
class WaitingWindow final : public Entity {
    KIV_ENTITY(WaitingWindow)
public:
    KivCancellationToken token;
};
class ObjectWaitLifetimeTest : public ObjectWaitTest {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        ObjectWaitTest::RegisterTypes(r);
        r.Entity<WaitingWindow>();
    }
};
} // namespace

TEST_F(ObjectWaitLifetimeTest, AWaitOutlivesTheOwnerOfItsTokenAndADisposedPlaceEndsWaitsAtOnce) {
    auto* window = Root::Instance()->EntityScene()->AddChild<WaitingWindow>();
    Outcome* pending = Start<Wait_RateShow>(&window->token);
    window->Dispose();
    Entity::CollectGarbage(); // the token goes with the window's memory
    // The wait was given a pointer to a token that is now gone, so completing it must not touch
    // that token.
    ObjectWaitSystem::Notify(*wait, Wait_RateShow{});
    EXPECT_EQ(pending->error, WaitTypeError::Success);

    wait->Dispose();
    // `wait` still refers to the disposed component; a wait on it ends with Destroy immediately
    // and adds no entry.
    Outcome* late = Start<Wait_BeginnerGuideStepFinish>();
    EXPECT_EQ(late->error, WaitTypeError::Destroy);
    EXPECT_TRUE(wait->tcss.empty());
}
