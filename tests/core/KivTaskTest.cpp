/*
 * Pins down the life of a task: when its routine runs, how a result or a failure reaches whoever
 * awaits it, and when its state returns to the pool. Most tests hold a Gate, whose task goes into
 * a routine and whose completer finishes it from outside, so each step happens at a known point on
 * one thread. Failures that nobody awaits are read from the fixture's `reported` list. The pool
 * tests watch state addresses and idle counts, which depend on every owner, task handle or
 * completer, having let go.
 */
#include "core/KivTask.h"

#include "KivTaskTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;
using KivTaskTests::Gate;
using KivTaskTests::TaskFixture;

namespace {

using Log = std::vector<std::string>;

KivTask<> LogAround(KivTask<int> wait, Log* log) {
    log->push_back("start");
    int value = co_await std::move(wait);
    log->push_back("got " + std::to_string(value));
}

KivTask<int> Twice(KivTask<int> wait) {
    int value = co_await std::move(wait);
    co_return value * 2;
}

// `text` is taken by value so that the frame has its own copy to read after the wait, when the
// caller's string may be gone.
KivTask<> Throws(KivTask<> wait, std::string text) {
    co_await std::move(wait);
    throw std::runtime_error(text);
}

KivTask<> ThrowsAtOnce(std::string text) {
    throw std::runtime_error(text);
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself and no task would carry it.
    co_return;
}

KivTask<std::string> Catches(KivTask<> failing) {
    try {
        co_await std::move(failing);
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return std::string("nothing");
}

KivVoid FireAndForgetThrows(std::string text) {
    throw std::runtime_error(text);
    co_return;
}

KivTask<> Nothing() { co_return; }

// Registers the routine through OnCompleted instead of the awaiter protocol.
struct RegisterOn {
    KivTask<>* task;
    // False even for a finished task, so that OnCompleted is called in that case too.
    bool await_ready() const noexcept { return false; }
    // OnCompleted may resume the routine before it returns, so nothing follows the call here.
    void await_suspend(std::coroutine_handle<> h) const { task->OnCompleted(h); }
    // Leaves the result where it is; the task stays with the caller.
    void await_resume() const noexcept {}
};

// Takes a pointer, so the caller keeps the task and can complete it; it must outlive the wait.
KivTask<> ContinueVia(KivTask<>* task, Log* log) {
    co_await RegisterOn{task};
    log->push_back("continued");
}

// Counts live exception objects. The declared copy constructor suppresses an implicit move, so a
// copy made while throwing or storing is counted as well.
struct Tracked : std::runtime_error {
    static inline int alive = 0;
    Tracked() : std::runtime_error("tracked") { ++alive; }
    Tracked(const Tracked& other) : std::runtime_error(other) { ++alive; }
    ~Tracked() override { --alive; }
};

KivTask<> ThrowsTracked() {
    throw Tracked();
    co_return;
}

} // namespace

using KivTaskTest = TaskFixture;

TEST_F(KivTaskTest, RoutineStartsSynchronouslyAndResumesInsideSetResult) {
    Log log;
    Gate<int> gate;
    KivTask<> routine = LogAround(std::move(gate.task), &log);
    EXPECT_EQ(log, Log{"start"});
    EXPECT_FALSE(routine.IsCompleted());

    gate.done.SetResult(7);
    // Written after the call, so its place in the log shows that the routine ran on inside
    // SetResult and not later.
    log.push_back("SetResult returned");
    EXPECT_EQ(log, (Log{"start", "got 7", "SetResult returned"}));
    EXPECT_EQ(routine.Status(), AwaiterStatus::Succeeded);
}

TEST_F(KivTaskTest, AwaitingAFinishedTaskGoesOnAtOnce) {
    Log log;
    Gate<int> gate;
    gate.done.SetResult(3);
    KivTask<> routine = LogAround(std::move(gate.task), &log);
    EXPECT_EQ(log, (Log{"start", "got 3"}));
    EXPECT_TRUE(routine.IsCompleted());

    // Through OnCompleted as well: a continuation registered after completion runs at once.
    KivTask<> done = KivTask<>::Create(true);
    done.SetResult();
    KivTask<> via = ContinueVia(&done, &log);
    EXPECT_EQ(log.back(), "continued");
    EXPECT_TRUE(via.IsCompleted());
}

TEST_F(KivTaskTest, OnCompletedBeforeSetResultRunsInsideIt) {
    Log log;
    KivTask<> task = KivTask<>::Create(false);
    KivTask<> via = ContinueVia(&task, &log);
    EXPECT_TRUE(log.empty());
    task.SetResult();
    EXPECT_EQ(log, Log{"continued"});
    EXPECT_TRUE(via.IsCompleted());
}

TEST_F(KivTaskTest, ValuesFlowThroughChainedRoutines) {
    Gate<int> gate;
    // Both routines are suspended by now. The gate's 5 becomes 10 in the inner one and 20 in the
    // outer one.
    KivTask<int> outer = Twice(Twice(std::move(gate.task)));
    gate.done.SetResult(5);
    EXPECT_EQ(outer.GetResult(), 20);
    EXPECT_FALSE(outer); // taking the result empties the handle
}

TEST_F(KivTaskTest, CompletingTwiceFailsAndKeepsTheFirstOutcome) {
    Gate<int> gate;
    gate.done.SetResult(1);
    try {
        gate.done.SetResult(2);
        FAIL() << "no error";
    } catch (const KivTaskInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "TaskT_TransitionToFinal_AlreadyCompleted");
    }
    EXPECT_THROW(gate.done.SetException(std::make_exception_ptr(std::runtime_error("x"))), KivTaskInvalidOperation);

    KivTask<> failed = KivTask<>::Create(true);
    failed.SetException(std::make_exception_ptr(std::runtime_error("first")));
    EXPECT_THROW(failed.SetResult(), KivTaskInvalidOperation);
    EXPECT_EQ(failed.Status(), AwaiterStatus::Faulted);
    // The refused second calls changed nothing: the gate's task still gives 1, and `failed` still
    // throws its first exception.
    EXPECT_EQ(gate.task.GetResult(), 1);
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
}

TEST_F(KivTaskTest, GetResultOfAPendingTaskFailsAndLeavesItPending) {
    KivTask<> plain = KivTask<>::Create(true);
    KivTask<int> valued = KivTask<int>::Create(true);
    try {
        plain.GetResult();
        FAIL() << "no error";
    } catch (const KivTaskNotSupported& e) {
        EXPECT_STREQ(e.what(),
                     "KivTask does not allow call GetResult directly when task not completed. Please use 'await'.");
    }
    try {
        valued.GetResult();
        FAIL() << "no error";
    } catch (const KivTaskNotSupported& e) {
        EXPECT_STREQ(e.what(),
                     "Kivask does not allow call GetResult directly when task not completed. Please use 'await'.");
    }
    // The failed call must not have emptied the handle, as a successful GetResult does; the task
    // can still be completed and taken.
    ASSERT_TRUE(valued);
    EXPECT_EQ(valued.Status(), AwaiterStatus::Pending);
    valued.SetResult(4);
    EXPECT_EQ(valued.GetResult(), 4);
    plain.SetResult();
}

TEST_F(KivTaskTest, FailuresRethrowTheSameExceptionToTheAwaiter) {
    std::exception_ptr thrown = std::make_exception_ptr(std::runtime_error("lost wheel"));
    const std::exception* original = nullptr;
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        // Stays valid after the catch block because `thrown` keeps the exception object alive.
        original = &e;
    }

    KivTask<> task = KivTask<>::Create(true);
    task.SetException(thrown);
    try {
        task.GetResult();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Equal addresses show that the very same object arrives, neither copied nor wrapped.
        EXPECT_EQ(&e, original);
    }

    Gate<> gate;
    KivTask<std::string> outer = Catches(Throws(std::move(gate.task), "boom"));
    gate.done.SetResult();
    EXPECT_EQ(outer.GetResult(), "caught boom");
    EXPECT_EQ(Catches(ThrowsAtOnce("early")).GetResult(), "caught early");
    // A failure that an awaiter or GetResult takes doesn't go to the exception handler as well.
    EXPECT_TRUE(reported.empty());
}

TEST_F(KivTaskTest, MoveOnlyResults) {
    KivTask<std::unique_ptr<int>> task = KivTask<std::unique_ptr<int>>::Create(true);
    task.SetResult(std::make_unique<int>(9));
    std::unique_ptr<int> value = task.GetResult();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 9);
}

TEST_F(KivTaskTest, FireAndForgetFailuresReachTheExceptionHandler) {
    Gate<> gate;
    // Coroutine() gives up the task while its routine still waits, so the failure is reported only
    // once the gate opens.
    Throws(std::move(gate.task), "late").Coroutine();
    EXPECT_TRUE(reported.empty());
    gate.done.SetResult();
    EXPECT_EQ(reported, std::vector<std::string>{"late"});

    // These three have failed before anyone could wait: one faulted by its routine, one with no
    // task to await, one faulted by hand. Each is reported at once, in the order of the calls.
    ThrowsAtOnce("at once").Coroutine();
    FireAndForgetThrows("void routine");
    KivTask<> faulted = KivTask<>::Create(false);
    faulted.SetException(std::make_exception_ptr(std::runtime_error("already faulted")));
    faulted.Coroutine();
    EXPECT_FALSE(faulted);
    Nothing().Coroutine(); // success reports nothing
    EXPECT_EQ(reported, (std::vector<std::string>{"late", "at once", "void routine", "already faulted"}));
}

TEST_F(KivTaskTest, AddedExceptionHandlersAllRunInOrder) {
    std::vector<std::string> order;
    // With the handler cleared a failure is dropped silently; the two handlers added next both
    // run, so adding doesn't replace.
    KivTaskBase::ExceptionHandler = nullptr;
    FireAndForgetThrows("dropped"); // no handler: nothing happens
    KivTaskBase::AddExceptionHandler([&order](std::exception_ptr) { order.push_back("first"); });
    KivTaskBase::AddExceptionHandler([&order](std::exception_ptr) { order.push_back("second"); });
    FireAndForgetThrows("x");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(KivTaskTest, CompletedAwaitablesNeverSuspend) {
    auto routine = []() -> KivTask<int> {
        co_await KivTask<>::CompletedTask;
        co_await KivVoid{};
        co_return 1;
    };
    KivTask<int> task = routine();
    // Complete as soon as the call returns, so neither await suspended the routine.
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 1);
}

TEST_F(KivTaskTest, RoutineTaskCompletedFromOutsideKeepsItsFirstOutcome) {
    Gate<int> gate;
    KivTask<int> routine = Twice(std::move(gate.task));
    // Completes the routine's own task while the routine still waits at the gate.
    routine.SetResult(100);
    gate.done.SetResult(1); // the routine finishes into a task that is no longer pending
    EXPECT_EQ(routine.GetResult(), 100);
    // The routine's late result, 1 * 2 = 2, is refused. The 100 already stands as the outcome, so
    // the refusal goes to the exception handler instead.
    EXPECT_EQ(reported, std::vector<std::string>{"TaskT_TransitionToFinal_AlreadyCompleted"});
}

TEST_F(KivTaskTest, EmptyHandlesFailClearly) {
    KivTask<> task = KivTask<>::Create(true);
    task.SetResult();
    KivTask<> taken = std::move(task);
    EXPECT_FALSE(task);
    // A moved-from handle throws when used, where a crash or a plain false would hide the mistake.
    EXPECT_THROW(task.IsCompleted(), std::logic_error);
    EXPECT_THROW(task.Coroutine(), std::logic_error);
    EXPECT_THROW(KivTaskCompleter<>().SetResult(), std::logic_error);
    taken.GetResult();
}

// ---- pooling and lifetime ----

namespace {
// Pools are kept per result type, so these tests have result types of their own. Using one of them
// elsewhere would change the idle counts they expect.
struct ReuseProbe {
    int v = 0;
};
struct CapProbe {};
struct OwnPoolProbe {};
struct OwnersProbe {
    int v = 0;
};

KivTask<ReuseProbe> Forward(KivTask<ReuseProbe> wait) { co_return co_await std::move(wait); }
KivTask<OwnPoolProbe> ReturnsAtOnce() { co_return OwnPoolProbe{}; }
KivTask<OwnPoolProbe> Waits(KivTask<> wait) {
    co_await std::move(wait);
    co_return OwnPoolProbe{};
}
} // namespace

TEST_F(KivTaskTest, CreateFromPoolReturnsTheRecycledStateAgain) {
    using Task = KivTask<ReuseProbe>;
    ASSERT_EQ(Task::PoolCount(), 0u);
    Task first = Task::Create(true);
    const void* state = first.StateAddress();
    EXPECT_TRUE(first.FromPool());
    first.SetResult(ReuseProbe{3});
    // Taking the result releases the last owner, which is what puts the state back.
    EXPECT_EQ(first.GetResult().v, 3);
    EXPECT_EQ(Task::PoolCount(), 1u);

    Task again = Task::Create(true);
    EXPECT_EQ(again.StateAddress(), state);
    EXPECT_EQ(again.Status(), AwaiterStatus::Pending);
    EXPECT_EQ(Task::PoolCount(), 0u);

    // Awaited by a routine: the awaiter takes the result and the state goes back once more; the
    // routine's own task comes from the same pool.
    KivTaskCompleter<ReuseProbe> done = again.Completer();
    Task forwarded = Forward(std::move(again));
    done.SetResult(ReuseProbe{4});
    // The completer is still an owner after SetResult on a named object; until it lets go, the
    // awaited state can't return to the pool.
    done.Reset();
    EXPECT_EQ(Task::PoolCount(), 1u);
    EXPECT_EQ(forwarded.GetResult().v, 4);
    // Two idle now: the awaited state came back first, then the one of Forward's own task.
    EXPECT_EQ(Task::PoolCount(), 2u);
    // The temporary ends with this statement and its state goes back in line, so the pool holds 2
    // again.
    EXPECT_EQ(Task::Create(true).StateAddress(), state); // first in, first out

    Task unpooled = Task::Create(false);
    EXPECT_FALSE(unpooled.FromPool());
    unpooled.SetResult(ReuseProbe{});
    unpooled.GetResult();
    EXPECT_EQ(Task::PoolCount(), 2u); // a task made without the pool is never pooled
}

TEST_F(KivTaskTest, PoolKeepsAtMost1001IdleStates) {
    using Task = KivTask<CapProbe>;
    std::vector<Task> tasks;
    // All 1003 are alive at once, so each needs a state of its own and none is idle yet.
    for (int i = 0; i < 1003; ++i) tasks.push_back(Task::Create(true));
    ASSERT_EQ(Task::PoolCount(), 0u);
    for (int i = 0; i < 1000; ++i) tasks[i] = Task();
    EXPECT_EQ(Task::PoolCount(), 1000u);
    // The limit is tested before the state is added, so a pool of 1000 still takes one more and
    // 1001 is the real maximum.
    tasks[1000] = Task(); // 1000 queued: enqueued
    EXPECT_EQ(Task::PoolCount(), 1001u);
    tasks[1001].SetResult(CapProbe{});
    tasks[1001].GetResult(); // 1001 queued: dropped
    EXPECT_EQ(Task::PoolCount(), 1001u);
    // Dropping a pending task meets the same limit as taking a result did above.
    tasks[1002] = Task();
    EXPECT_EQ(Task::PoolCount(), 1001u);
}

// The owner count shares a word with the status and the pool mark: hundreds of completers must
// leave both as they are, and only the last owner to go may recycle the state.
TEST_F(KivTaskTest, ManyOwnersKeepTheStatusAndRecycleOnce) {
    using Task = KivTask<OwnersProbe>;
    ASSERT_EQ(Task::PoolCount(), 0u);
    Task task = Task::Create(true);
    const void* state = task.StateAddress();
    // 300 copies exceed the 255 that eight bits can count, so a narrow owner count would spill
    // into its neighbours.
    std::vector<KivTaskCompleter<OwnersProbe>> completers(300, task.Completer());
    EXPECT_EQ(task.Status(), AwaiterStatus::Pending);
    EXPECT_TRUE(task.FromPool());

    completers[150].SetResult(OwnersProbe{7});
    EXPECT_EQ(task.Status(), AwaiterStatus::Succeeded);
    EXPECT_TRUE(task.FromPool());
    EXPECT_THROW(completers[0].SetResult(OwnersProbe{8}), KivTaskInvalidOperation);
    EXPECT_EQ(task.GetResult().v, 7); // the completers still hold it: not recycled yet
    EXPECT_EQ(Task::PoolCount(), 0u);

    // Drops 299 completers and keeps one, which alone must hold the state back.
    completers.resize(1);
    EXPECT_EQ(Task::PoolCount(), 0u);
    completers.clear();
    EXPECT_EQ(Task::PoolCount(), 1u);
    Task again = Task::Create(true);
    EXPECT_EQ(again.StateAddress(), state);
    EXPECT_EQ(again.Status(), AwaiterStatus::Pending);
    EXPECT_TRUE(again.FromPool());
}

TEST_F(KivTaskTest, TasksNeverAwaitedReturnTheirState) {
    using Task = KivTask<OwnPoolProbe>;
    // The counts below are relative to this, so states already idle don't matter.
    std::size_t idle = Task::PoolCount();
    {
        Task finished = ReturnsAtOnce(); // complete, dropped without a wait
        EXPECT_TRUE(finished.IsCompleted());
    }
    EXPECT_EQ(Task::PoolCount(), idle + 1);

    // Dropped while pending (its routine took the idle state again): returned once the routine
    // finishes.
    Gate<> gate;
    { Task pending = Waits(std::move(gate.task)); }
    // The suspended routine still owns the state, so dropping the handle didn't return it.
    EXPECT_EQ(Task::PoolCount(), idle);
    gate.done.SetResult();
    EXPECT_EQ(Task::PoolCount(), idle + 1);

    // A failure nobody takes is dropped with the state, unreported.
    { KivTask<> failed = ThrowsTracked(); }
    // Zero means the stored exception went with the task's state, along with any copies made on
    // the way.
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_TRUE(reported.empty());
}

namespace {
struct HandOverProbe {
    std::string text;
};

KivTask<> TakeAndCount(KivTask<HandOverProbe> wait, std::string* got, std::size_t* idleAfter) {
    *got = (co_await std::move(wait)).text;
    *idleAfter = KivTask<HandOverProbe>::PoolCount();
}
} // namespace

// A completer taken out of its slot lets go of the task as it completes it, before the awaiter
// runs: the awaiter's take is then the last release, and the state is idle again inside SetResult.
TEST_F(KivTaskTest, CompleterTakenOutOfItsSlotLetsGoAsItCompletes) {
    using Task = KivTask<HandOverProbe>;
    std::size_t idle = Task::PoolCount();
    Gate<HandOverProbe> gate;
    std::string got;
    std::size_t idleInside = 0;
    KivTask<> waiter = TakeAndCount(std::move(gate.task), &got, &idleInside);
    // Completing through std::move makes the completer release the task first; on a named
    // completer it would stay an owner until reset, and the count read inside would be one lower.
    std::move(gate.done).SetResult(HandOverProbe{"long enough not to fit a short string"});
    EXPECT_FALSE(gate.done);
    EXPECT_EQ(got, "long enough not to fit a short string");
    EXPECT_EQ(idleInside, idle + 1); // recycled by the awaiter, before SetResult returned
    waiter.GetResult();

    // Completing twice this way still fails and keeps the first outcome; the completer lets go
    // all the same, so the state goes back once the task is taken.
    Gate<HandOverProbe> twice;
    // A second completer for the same task, needed because the first one is empty after its own
    // SetResult.
    KivTaskCompleter<HandOverProbe> again = twice.done;
    std::move(twice.done).SetResult(HandOverProbe{"first"});
    EXPECT_THROW(std::move(again).SetResult(HandOverProbe{"second"}), KivTaskInvalidOperation);
    // `again` let go in the failed call before, so this one meets an empty completer.
    EXPECT_THROW(std::move(again).SetException(std::make_exception_ptr(std::runtime_error("x"))), std::logic_error);
    EXPECT_FALSE(again);
    std::size_t before = Task::PoolCount();
    EXPECT_EQ(twice.task.GetResult().text, "first");
    EXPECT_EQ(Task::PoolCount(), before + 1);

    // A failure handed over the same way reaches the awaiter.
    Gate<> failing;
    KivTask<std::string> caught = Catches(std::move(failing.task));
    KivTaskCompleter<> done = failing.done;
    // Leaves `done` as the only completer, so the failure comes from the last one to hold the
    // task.
    failing.done.Reset();
    std::move(done).SetException(std::make_exception_ptr(std::runtime_error("handed over")));
    EXPECT_EQ(caught.GetResult(), "caught handed over");
}
