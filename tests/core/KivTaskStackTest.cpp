// Stack depth and allocation behaviour of routines: long chains finish at a constant stack depth,
// synchronous completion never recurses, and the steady state allocates nothing.
#include "core/KivTask.h"

#include "KivTaskTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Quarvel;
using KivTaskTests::Gate;
using KivTaskTests::TaskFixture;

namespace {

// Range of stack depths seen by the routines of one test. The first routine a completer resumes
// runs right inside SetResult; the loop that runs the rest of its chain starts from that routine's
// last step, one level further down, so the first depth is kept apart.
struct StackSpread {
    std::uintptr_t first = 0;
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    void Mark(std::uintptr_t here) {
        if (first == 0) {
            first = here;
            return;
        }
        low = std::min(low, here);
        high = std::max(high, here);
    }
    // Spread of every depth but the first.
    std::uintptr_t Width() const { return low > high ? 0 : high - low; }
    // How far the first depth lies from the others.
    std::uintptr_t FirstOffset() const {
        if (low > high) return 0;
        return first > high ? first - high : first < low ? low - first : 0;
    }
};
StackSpread g_spread;

[[gnu::noinline]] void MarkStack() { g_spread.Mark(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))); }

// One level: the first routine's last step and the loop it starts, far less than the spread of a
// recursive hand-over over a long chain.
constexpr std::uintptr_t OneLevel = 4096;

// Routines awaiting each other: Nested(n) awaits Nested(n - 1), the innermost awaits the gate.
KivTask<int> Nested(int depth, KivTask<int> leaf) {
    int value = 0;
    if (depth == 0) value = co_await std::move(leaf);
    else value = co_await Nested(depth - 1, std::move(leaf));
    MarkStack();
    co_return value + 1;
}

// One link of a chain built in a loop; no recursion while building, so the chain can be long.
KivTask<> Link(KivTask<> previous) {
    co_await std::move(previous);
    MarkStack();
}

KivTask<int> Immediate(int v) { co_return v; }

KivTask<std::int64_t> SumOfImmediates(int count) {
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await Immediate(i);
        KivTask<> done = KivTask<>::Create(true);
        done.SetResult();
        co_await std::move(done);
        co_await KivTask<>::CompletedTask;
        if (i % 4096 == 0) MarkStack();
    }
    co_return sum;
}

// Waits for a gate someone else completes, forever, through a nested routine.
KivTaskCompleter<int> g_slot;
bool g_stop = false;

KivTask<int> WaitForSlot() {
    Gate<int> gate;
    g_slot = gate.done;
    co_return co_await std::move(gate.task);
}

KivVoid Waiter(std::int64_t* sum) {
    while (!g_stop) *sum += co_await WaitForSlot();
}

KivTask<int> AwaitCompleted() {
    KivTask<int> done = KivTask<int>::Create(true);
    done.SetResult(1);
    int a = co_await std::move(done);
    int b = co_await Immediate(2);
    co_await KivTask<>::CompletedTask;
    co_return a + b;
}

} // namespace

using KivTaskStackTest = TaskFixture;

TEST_F(KivTaskStackTest, DeepChainFinishesAtConstantStackDepth) {
    g_spread = {};
    Gate<int> gate;
    KivTask<int> outer = Nested(99, std::move(gate.task)); // 100 routines
    EXPECT_FALSE(outer.IsCompleted());
    gate.done.SetResult(0);
    EXPECT_EQ(outer.GetResult(), 100);
    // Every routine resumed at the same depth; a recursive hand-over would spread over 100 frames.
    EXPECT_LT(g_spread.Width(), 512u);
    EXPECT_LT(g_spread.FirstOffset(), OneLevel);
}

TEST_F(KivTaskStackTest, VeryLongChainDoesNotGrowTheStack) {
    g_spread = {};
    Gate<> gate;
    KivTask<> chain = std::move(gate.task);
    for (int i = 0; i < 200000; ++i) chain = Link(std::move(chain));
    gate.done.SetResult();
    EXPECT_TRUE(chain.IsCompleted());
    chain.GetResult();
    EXPECT_LT(g_spread.Width(), 512u);
    EXPECT_LT(g_spread.FirstOffset(), OneLevel);
}

TEST_F(KivTaskStackTest, AMillionSynchronousAwaitsRunInALoop) {
    g_spread = {};
    constexpr int count = 1000000;
    KivTask<std::int64_t> sum = SumOfImmediates(count);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.GetResult(), std::int64_t(count) * (count - 1) / 2);
    EXPECT_LT(g_spread.Width(), 512u);
}

TEST_F(KivTaskStackTest, AwaitingCompletedTasksAllocatesNothing) {
    AwaitCompleted().GetResult(); // warm the pools and the frame free lists
    TestSupport::AllocationCounter allocations;
    int total = 0;
    for (int i = 0; i < 1000; ++i) total += AwaitCompleted().GetResult();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(total, 3000);
}

TEST_F(KivTaskStackTest, SuspendCompleteFromOutsideResumeAllocatesNothing) {
    g_stop = false;
    std::int64_t sum = 0;
    Waiter(&sum);
    for (int i = 0; i < 2; ++i) std::exchange(g_slot, {}).SetResult(1); // warm up
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 1000; ++i) {
        KivTaskCompleter<int> done = std::exchange(g_slot, {});
        done.SetResult(1); // resumes the waiter, which suspends on a fresh gate before returning
    }
    EXPECT_EQ(allocations.Count(), 0u);
    g_stop = true;
    std::exchange(g_slot, {}).SetResult(1);
    EXPECT_EQ(sum, 1003);
    EXPECT_FALSE(g_slot);
}

namespace {
struct WideResult {
    char bytes[72] = {};
};

// States that never enter a pool: each one made, finished, taken and deleted.
template <class T>
void MakeAndDrop(int count, T value) {
    for (int i = 0; i < count; ++i) {
        KivTask<T> task = KivTask<T>::Create(false);
        task.SetResult(value);
        (void)task.GetResult();
    }
}
template <class T>
const void* AddressOfNewState() {
    KivTask<T> task = KivTask<T>::Create(false);
    return task.StateAddress();
}
} // namespace

// Task states come from blocks of their own size: a deleted state's block serves the next state
// of that size, so a warm cycle of unpooled tasks allocates nothing, whatever the result type.
TEST_F(KivTaskStackTest, DeletedStatesLeaveTheirMemoryForTheNext) {
    auto check = [](const char* name, auto value) {
        SCOPED_TRACE(name);
        using T = decltype(value);
        MakeAndDrop<T>(200, value); // warm: enough blocks carved
        const void* first = AddressOfNewState<T>();
        EXPECT_EQ(AddressOfNewState<T>(), first); // the freed block is the next one handed out
        TestSupport::AllocationCounter allocations;
        MakeAndDrop<T>(1000, value);
        EXPECT_EQ(allocations.Count(), 0u);
    };
    check("int", 7);
    check("bool", true);
    check("wide", WideResult{});
    check("text", std::string("short"));

    // Several states alive at once each have a block of their own.
    std::vector<KivTask<int>> alive;
    for (int i = 0; i < 300; ++i) alive.push_back(KivTask<int>::Create(false));
    for (int i = 0; i < 300; ++i) alive[static_cast<size_t>(i)].SetResult(i);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(alive[static_cast<size_t>(i)].GetResult(), i);
}
