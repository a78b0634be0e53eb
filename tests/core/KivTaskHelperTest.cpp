/*
 * Checks when a wait over several tasks completes, what happens to failures inside it, and how a
 * cancellation token runs its actions. The wait cases are a table: each member task ends before
 * the wait or at a numbered step, and one test plays the steps and checks the wait after each.
 * Failures are read from the fixture's `reported` list, because a failing member ends its part of
 * the wait without throwing into the waiter. The last test joins both halves, with a cancel action
 * that completes the task a routine awaits.
 */
#include "core/KivTaskHelper.h"

#include "KivTaskTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;
using KivTaskTests::Gate;
using KivTaskTests::TaskFixture;

namespace {

// How one task of a wait ends, and when: steps 0.. complete tasks from outside in that order;
// `Before` tasks are finished before the wait starts.
enum class Ends { Before, Succeeds, Fails };
struct Member {
    Ends ends;
    int step; // for Succeeds / Fails
};
struct WaitCase {
    const char* name;
    bool any;
    std::vector<Member> members;
    // The wait must be pending before this step and complete from it on. In AllCountsFailures step
    // 0 finishes the third task and leaves the wait pending; the failure at step 1 completes it.
    int completesAfterStep; // -1: completes at once
};

std::vector<WaitCase> Cases() {
    return {
        {"AllOfNone", false, {}, -1},
        {"AnyOfNone", true, {}, -1},
        {"AllOfFinished", false, {{Ends::Before, 0}, {Ends::Before, 0}}, -1},
        {"AnyOfFinished", true, {{Ends::Before, 0}, {Ends::Before, 0}}, -1},
        {"AllWaitsForTheLast", false, {{Ends::Succeeds, 2}, {Ends::Succeeds, 0}, {Ends::Succeeds, 1}}, 2},
        {"AnyTakesTheFirst", true, {{Ends::Succeeds, 1}, {Ends::Succeeds, 0}, {Ends::Succeeds, 2}}, 0},
        {"AllCountsFailures", false, {{Ends::Fails, 1}, {Ends::Before, 0}, {Ends::Succeeds, 0}}, 1},
        {"AnyCountsAFailure", true, {{Ends::Succeeds, 1}, {Ends::Fails, 0}}, 0},
        {"AnyWithOneFinished", true, {{Ends::Succeeds, 0}, {Ends::Before, 0}}, -1},
    };
}

// The entry is written only if the await returns normally, so a failure that reached the waiter,
// or a second resume, would change the log.
KivTask<> AwaitAndLog(KivTask<> wait, std::vector<std::string>* log) {
    co_await std::move(wait);
    log->push_back("resumed");
}

} // namespace

using KivTaskHelperTest = TaskFixture;

TEST_F(KivTaskHelperTest, WaitAllAndWaitAnyFinishAtTheRightStep) {
    for (const WaitCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        reported.clear();
        std::vector<KivTask<>> tasks;
        std::vector<KivTaskCompleter<>> completers(c.members.size());
        int failures = 0, steps = 0;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            tasks.push_back(KivTask<>::Create(true));
            if (c.members[i].ends == Ends::Before) tasks.back().SetResult();
            else {
                // Taken now because the wait empties the task handles; afterwards the completer is
                // the only way to finish the task.
                completers[i] = tasks.back().Completer();
                // Counts up to the last step of any member, not to the one that completes the
                // wait: AnyTakesTheFirst is done after step 0 but still plays steps 1 and 2, which
                // must not resume the waiter again.
                steps = std::max(steps, c.members[i].step + 1);
            }
            failures += c.members[i].ends == Ends::Fails;
        }

        std::vector<std::string> log;
        KivTask<> wait = AwaitAndLog(c.any ? KivTaskHelper::WaitAny(tasks) : KivTaskHelper::WaitAll(tasks), &log);
        for (const KivTask<>& t : tasks) EXPECT_FALSE(t); // taken by the wait
        EXPECT_EQ(wait.IsCompleted(), c.completesAfterStep < 0);

        for (int step = 0; step < steps; ++step) {
            for (std::size_t i = 0; i < c.members.size(); ++i) {
                if (c.members[i].ends == Ends::Before || c.members[i].step != step) continue;
                if (c.members[i].ends == Ends::Fails)
                    completers[i].SetException(std::make_exception_ptr(std::runtime_error("part broke")));
                else completers[i].SetResult();
            }
            EXPECT_EQ(wait.IsCompleted(), step >= c.completesAfterStep) << "after step " << step;
        }
        // Finished exactly once, whatever finished later.
        EXPECT_EQ(log, std::vector<std::string>{"resumed"});
        // One report for each failing member, even though the wait itself succeeded.
        EXPECT_EQ(reported, std::vector<std::string>(failures, "part broke"));
    }
}

TEST_F(KivTaskHelperTest, WaitAllAcceptsATemporaryList) {
    Gate<> a, b;
    std::vector<KivTask<>> tasks;
    tasks.push_back(std::move(a.task));
    tasks.push_back(std::move(b.task));
    KivTask<> all = KivTaskHelper::WaitAll(std::move(tasks));
    // Finished in the reverse of the list order, so the wait can't pass by watching only the last
    // task.
    b.done.SetResult();
    EXPECT_FALSE(all.IsCompleted());
    a.done.SetResult();
    EXPECT_TRUE(all.IsCompleted());
    // Would rethrow a failure of the wait.
    all.GetResult();
}

TEST(KivCancellationTokenTest, CancelRunsEveryActionOnceInOrder) {
    KivCancellationToken token;
    std::vector<std::string> ran;
    token.Add([&ran] { ran.push_back("first"); });
    KivCancellationToken::Handle removed = token.Add([&ran] { ran.push_back("removed"); });
    token.Add([&ran] { ran.push_back("third"); });
    token.Remove(removed);
    token.Remove(removed); // a second time, and an unknown handle: nothing
    token.Remove(KivCancellationToken::Handle{});

    EXPECT_FALSE(token.IsDispose());
    EXPECT_FALSE(KivTaskHelper::IsCancel(&token));
    token.Cancel();
    token.Cancel();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(token.IsDispose());
    EXPECT_TRUE(KivTaskHelper::IsCancel(&token));
    EXPECT_FALSE(KivTaskHelper::IsCancel(nullptr));
}

TEST(KivCancellationTokenTest, ACancelledTokenRefusesAddAndIgnoresRemove) {
    KivCancellationToken token;
    KivCancellationToken::Handle h = token.Add([] {});
    token.Cancel();
    // A refused Add throws, so a caller can't take an action that will never run for one that is
    // filed.
    EXPECT_THROW(token.Add([] {}), std::logic_error);
    token.Remove(h);
    EXPECT_TRUE(token.IsDispose());
}

TEST_F(KivTaskHelperTest, AThrowingCancelActionIsReportedAndStopsTheRest) {
    KivCancellationToken token;
    std::vector<std::string> ran;
    token.Add([&ran] { ran.push_back("first"); });
    token.Add([] { throw std::runtime_error("cancel failed"); });
    token.Add([&ran] { ran.push_back("third"); });
    // The exception doesn't leave Cancel: it goes to `reported`, the third action is skipped and
    // the token still ends up cancelled.
    token.Cancel();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(reported, std::vector<std::string>{"cancel failed"});
    EXPECT_TRUE(token.IsDispose());
}

TEST_F(KivTaskHelperTest, CancellingAWaitResumesItNormally) {
    // The usual shape of a cancellable wait: the cancel action completes the wait, and the
    // waiter asks IsCancel afterwards.
    KivCancellationToken token;
    Gate<bool> gate;
    KivTaskCompleter<bool> done = gate.done;
    KivCancellationToken::Handle h = token.Add([done]() mutable { done.SetResult(false); });
    // The lambda captures nothing and takes the token as a parameter: a coroutine keeps its
    // parameters in its frame, while captures stay in the lambda object.
    auto waiter = [](KivTask<bool> wait, KivCancellationToken* t) -> KivTask<std::string> {
        bool finished = co_await std::move(wait);
        co_return std::string(finished ? "finished" : "") + (KivTaskHelper::IsCancel(t) ? "cancelled" : "");
    };
    KivTask<std::string> result = waiter(std::move(gate.task), &token);
    // The action's SetResult(false) resumes the waiter inside this call, so IsCancel has to be
    // true already while the actions run. The false adds an empty string, which leaves just
    // "cancelled".
    token.Cancel();
    token.Remove(h);
    EXPECT_EQ(result.GetResult(), "cancelled");
}
