/*
 * Puts one ownership check to a small and a large callable, then checks that a token files a
 * hook-sized callable without touching the heap. MakeAction wraps a Tracked probe in an action;
 * the live count and the run count belong to the test, so both can be read after each move, call
 * and reset. The second test fills and empties its token before counting, so the counter sees only
 * what later Add and Remove calls cost.
 */
#include "core/KivCancelAction.h"
#include "core/KivCancellationToken.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace Quarvel;

namespace {

// Counts its live copies through a shared counter, so a leak or a double destroy shows.
struct Tracked {
    std::shared_ptr<int> live;
    int* runs;
    explicit Tracked(std::shared_ptr<int> counter, int* r) : live(std::move(counter)), runs(r) { ++*live; }
    // The source still has its destructor to run, so a move counts as one more live object. `live`
    // is copied, not moved out, because that destructor dereferences it.
    Tracked(Tracked&& other) noexcept : live(other.live), runs(other.runs) { ++*live; }
    Tracked(const Tracked&) = delete;
    ~Tracked() { --*live; }
};

template <std::size_t Padding>
KivCancelAction MakeAction(const std::shared_ptr<int>& counter, int* runs) {
    return [tracked = Tracked(counter, runs), pad = std::array<char, Padding>{}]() {
        (void)pad; // only sizes the callable
        ++*tracked.runs;
    };
}

TEST(KivCancelAction, SmallAndLargeCallablesRunMoveAndAreDestroyedOnce) {
    struct Case {
        const char* name;
        KivCancelAction (*make)(const std::shared_ptr<int>&, int*);
    };
    const Case cases[] = {{"in place", &MakeAction<8>}, {"on the heap", &MakeAction<200>}};
    for (const Case& c : cases) {
        auto live = std::make_shared<int>(0);
        int runs = 0;
        {
            KivCancelAction action = c.make(live, &runs);
            EXPECT_TRUE(action) << c.name;
            KivCancelAction moved = std::move(action);
            EXPECT_FALSE(action) << c.name;
            moved();
            KivCancelAction other;
            other = std::move(moved);
            other();
            // Two moves lie behind and one callable is left: what was moved from must be destroyed
            // by now.
            EXPECT_EQ(*live, 1) << c.name;
            // Destroys the callable at once; a second destroy at the end of the scope would leave
            // -1 in the last check.
            other = nullptr;
            EXPECT_EQ(*live, 0) << c.name;
        }
        EXPECT_EQ(runs, 2) << c.name;
        EXPECT_EQ(*live, 0) << c.name;
    }
}

TEST(KivCancelAction, AWaitsCancelHookIsFiledWithoutAllocating) {
    // The shape of a timer wait's hook: a held clock, a timer id and a completer.
    struct Hook {
        std::shared_ptr<int> clock;
        long long id;
        std::shared_ptr<int> done;
    };
    auto clock = std::make_shared<int>(0);
    auto done = std::make_shared<int>(0);
    KivCancellationToken token;
    std::vector<KivCancellationToken::Handle> handles;
    for (int i = 0; i < 4; ++i) handles.push_back(token.Add([] {}));
    for (KivCancellationToken::Handle h : handles) token.Remove(h); // the action list has its room
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 3; ++i) {
        Hook hook{clock, i, done};
        token.Remove(token.Add([hook]() { ++*hook.done; }));
    }
    EXPECT_EQ(allocations.Count(), 0u);
    token.Add([hook = Hook{clock, 9, done}]() { *hook.done += 10; });
    token.Cancel();
    // 10 and not 13: the three removed hooks would have added 1 each.
    EXPECT_EQ(*done, 10);
}

} // namespace
