#include "core/ObjectPool.h"

#include <gtest/gtest.h>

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
