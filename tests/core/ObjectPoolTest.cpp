#include "core/ObjectPool.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quarvel;

namespace {
int g_alive = 0;
struct Pooled {
    Pooled() { ++g_alive; }
    ~Pooled() { --g_alive; }
    int tag = 0;
};
struct Base {
    virtual ~Base() = default;
    int a = 0;
};
struct Marker {};
// A class whose Base part does not sit at offset 0.
struct Offset : Marker, Base {
    Offset() { ++g_alive; }
    ~Offset() override { --g_alive; }
    virtual void Extra() {}
    int b = 0;
};
} // namespace

TEST(ObjectPoolTest, KeepsAtMost1001AndHandsOutFirstInFirstOut) {
    g_alive = 0;
    {
        ObjectPool pool;
        std::vector<Pooled*> objs;
        for (int i = 0; i < 1002; ++i) {
            objs.push_back(new Pooled());
            objs.back()->tag = i;
        }
        for (Pooled* p : objs) pool.Recycle(p);
        EXPECT_EQ(pool.Count<Pooled>(), 1001);
        EXPECT_EQ(g_alive, 1001); // the 1002nd was released
        for (int i = 0; i < 3; ++i) {
            Pooled* p = pool.Fetch<Pooled>();
            EXPECT_EQ(p->tag, i);
            delete p;
        }
    }
    EXPECT_EQ(g_alive, 0); // the pool frees what it keeps
}

TEST(ObjectPoolTest, FetchOfANewClassConstructsWithoutAQueue) {
    ObjectPool pool;
    Pooled* p = pool.Fetch<Pooled>();
    EXPECT_EQ(pool.Count<Pooled>(), -1);
    pool.Recycle(p);
    EXPECT_EQ(pool.Count<Pooled>(), 1);
}

TEST(ObjectPoolTest, RecycledThroughABaseIsKeyedByItsExactClass) {
    g_alive = 0;
    {
        ObjectPool pool;
        auto* obj = new Offset();
        obj->b = 7;
        Base* asBase = obj;
        pool.Recycle(asBase);
        EXPECT_EQ(pool.Count<Base>(), -1);
        EXPECT_EQ(pool.Count<Offset>(), 1);
        Offset* back = pool.Fetch<Offset>();
        EXPECT_EQ(back, obj);
        EXPECT_EQ(back->b, 7);
        pool.Recycle(static_cast<Base*>(back));
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(ObjectPoolTest, AClassMadeInBatchesBeyondTheCapKeepsWhatItsBatchesNeed) {
    g_alive = 0;
    {
        ObjectPool pool;
        std::vector<Pooled*> objs;
        for (int i = 0; i < 1500; ++i) objs.push_back(pool.Fetch<Pooled>()); // none idle: all made
        for (Pooled* p : objs) pool.Recycle(p);
        EXPECT_EQ(pool.Count<Pooled>(), 1500);
        // The next batch of the same size is served from the pool and made nothing.
        objs.clear();
        for (int i = 0; i < 1500; ++i) objs.push_back(pool.Fetch<Pooled>());
        EXPECT_EQ(g_alive, 1500);
        for (Pooled* p : objs) pool.Recycle(p);
        // Objects recycled beyond what was ever made still find the cap.
        for (int i = 0; i < 1100; ++i) pool.Recycle(new Pooled());
        EXPECT_EQ(pool.Count<Pooled>(), 2501);
    }
    EXPECT_EQ(g_alive, 0);
}

// Each pool, and each pool after Dispose, finds its own queues, however the earlier ones were
// used and whichever addresses they had.
TEST(ObjectPoolTest, APoolNeverHandsOutWhatAnotherOrAClearedOneKept) {
    g_alive = 0;
    {
        auto first = std::make_unique<ObjectPool>();
        auto* kept = new Pooled();
        first->Recycle(kept);
        ASSERT_EQ(first->Fetch<Pooled>(), kept); // the queue is known to the pool now
        first->Recycle(kept);
        first->Dispose();
        EXPECT_EQ(first->Count<Pooled>(), -1);
        Pooled* made = first->Fetch<Pooled>();
        EXPECT_EQ(g_alive, 1); // the kept one went with Dispose; this one is new
        first->Recycle(made);
        first.reset();
        EXPECT_EQ(g_alive, 0);

        ObjectPool second;
        EXPECT_EQ(second.Count<Pooled>(), -1);
        EXPECT_TRUE(second.Keeps<Pooled>());
        delete second.Fetch<Pooled>();
        EXPECT_EQ(g_alive, 0);
    }
}

// Fetching and recycling through the exact class or through a base, with the queue known or not:
// the object always goes back under its exact class and comes out as itself.
TEST(ObjectPoolTest, ExactAndBaseRecyclesShareTheExactClassQueue) {
    struct Case {
        const char* name;
        bool throughBase;
    };
    for (const Case& c : {Case{"exact", false}, Case{"base", true}, Case{"exact again", false}}) {
        SCOPED_TRACE(c.name);
        g_alive = 0;
        {
            ObjectPool pool;
            std::vector<Offset*> objs;
            for (int i = 0; i < 4; ++i) {
                objs.push_back(pool.Fetch<Offset>());
                objs.back()->b = i;
            }
            for (Offset* o : objs) {
                if (c.throughBase) pool.Recycle(static_cast<Base*>(o));
                else pool.Recycle(o);
            }
            EXPECT_EQ(pool.Count<Offset>(), 4);
            EXPECT_EQ(pool.Count<Base>(), -1);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(pool.Fetch<Offset>(), objs[static_cast<size_t>(i)]);
            for (Offset* o : objs) pool.Recycle(o);
        }
        EXPECT_EQ(g_alive, 0);
    }
}

TEST(ObjectPoolTest, AWarmFetchAndRecycleAllocatesNothing) {
    ObjectPool pool;
    std::vector<Pooled*> objs;
    for (int i = 0; i < 100; ++i) objs.push_back(pool.Fetch<Pooled>());
    for (Pooled* p : objs) pool.Recycle(p);
    TestSupport::AllocationCounter counter;
    for (int round = 0; round < 10; ++round) {
        for (Pooled*& p : objs) p = pool.Fetch<Pooled>();
        for (Pooled* p : objs) pool.Recycle(p);
    }
    EXPECT_EQ(counter.Count(), 0u);
}
