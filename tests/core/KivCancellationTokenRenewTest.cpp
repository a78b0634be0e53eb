/*
 * Checks that Renew cancels the token in a slot and leaves a live one there: the same object if
 * nothing else holds it, another one if a ref or a second owner does. Renew takes the slot itself,
 * so it can fill an empty one or change what it points to. The tests file actions with Add, renew,
 * and then tell old from new by address, by IsDispose and by which actions ran.
 */
#include "core/KivCancellationToken.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

using TokenSlot = std::shared_ptr<KivCancellationToken>;

TEST(KivCancellationTokenRenew, AnEmptySlotGetsALiveToken) {
    TokenSlot slot;
    KivCancellationToken::Renew(slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsDispose());
}

TEST(KivCancellationTokenRenew, CancelsEveryWaiterOnceThenServesAgainAsNew) {
    TokenSlot slot = std::make_shared<KivCancellationToken>();
    KivCancellationToken* first = slot.get();
    std::vector<std::string> ran;
    slot->Add([&ran] { ran.push_back("a"); });
    KivCancellationToken::Handle old = slot->Add([&ran] { ran.push_back("b"); });
    slot->Add([&ran] { ran.push_back("c"); });
    KivCancellationToken::Renew(slot);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    // Nothing held it: the same token, live again.
    EXPECT_EQ(slot.get(), first);
    EXPECT_FALSE(slot->IsDispose());

    // A handle of before names nothing in the renewed token; its own actions run, the old ones not.
    ran.clear();
    slot->Add([&ran] { ran.push_back("new"); });
    slot->Remove(old);
    KivCancellationToken::Renew(slot);
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
}

TEST(KivCancellationTokenRenew, AHeldTokenStaysCancelledAndTheSlotGetsANewOne) {
    struct Case {
        const char* name;
        bool holdRef;
        bool holdShared;
    };
    for (const Case& c : {Case{"a wait's ref", true, false}, Case{"a second owner", false, true}}) {
        TokenSlot slot = std::make_shared<KivCancellationToken>();
        KivCancellationTokenRef ref = c.holdRef ? KivCancellationTokenRef(slot.get()) : nullptr;
        TokenSlot owner = c.holdShared ? slot : nullptr;
        // Only its address is compared later; the token behind it may be gone after Renew when
        // just a ref was held.
        KivCancellationToken* first = slot.get();
        int ran = 0;
        slot->Add([&ran] { ++ran; });
        KivCancellationToken::Renew(slot);
        EXPECT_EQ(ran, 1) << c.name;
        EXPECT_NE(slot.get(), first) << c.name;
        EXPECT_FALSE(slot->IsDispose()) << c.name;
        // The holder never sees the new token: a ref reads the old one gone, an owner keeps it
        // cancelled.
        if (c.holdRef) {
            EXPECT_EQ(ref.Get(), nullptr) << c.name;
        }
        if (c.holdShared) {
            EXPECT_TRUE(owner->IsDispose()) << c.name;
        }
        // Adds 10 where the old action added 1, so the sum shows which token's action ran: 1 until
        // the last Renew, 11 after it.
        slot->Add([&ran] { ran += 10; });
        if (c.holdShared) owner->Cancel();
        // The ref reaches no token in either case: it was null from the start or its token is
        // gone. Remove must then do nothing, and the 11 below shows that the new token kept its
        // action.
        ref.Remove(KivCancellationToken::Handle{1});
        EXPECT_EQ(ran, 1) << c.name << ": no cross-talk";
        KivCancellationToken::Renew(slot);
        EXPECT_EQ(ran, 11) << c.name;
    }
}

TEST(KivCancellationTokenRenew, AnActionThatRenewsOrEmptiesTheSlotLeavesALiveToken) {
    TokenSlot slot = std::make_shared<KivCancellationToken>();
    bool sawCancelled = false;
    slot->Add([&] {
        sawCancelled = slot->IsDispose();
        KivCancellationToken::Renew(slot); // inside: the token is already cancelled
    });
    KivCancellationToken::Renew(slot);
    EXPECT_TRUE(sawCancelled);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsDispose());

    // The slot gives up its token while that token is still running this action, so Renew can rely
    // on the slot neither to keep the token alive nor to be filled afterwards.
    slot->Add([&] { slot = nullptr; });
    KivCancellationToken::Renew(slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsDispose());
}

TEST(KivCancellationTokenRenew, AWarmTokenRenewsWithoutAllocating) {
    TokenSlot slot;
    auto round = [&slot] {
        KivCancellationToken::Renew(slot);
        for (int i = 0; i < 3; ++i) slot->Add([] {});
    };
    // The first round creates the token and files three actions; the second is the first to cancel
    // and refill. Both paths have run before the counting starts.
    round();
    round();
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) round();
    EXPECT_EQ(allocations.Count(), 0u);
}

} // namespace
