#pragma once
#include "core/ObjectPool.h"

#include <memory>
#include <vector>

namespace Quarvel {

// A pooled temporary list for use inside one operation. Create takes one from the object pool;
// the handle it returns empties the list and gives it back when it goes out of scope (that is
// the list's Dispose), so a list is never used after it went back.
//
//     auto list = ListComponent<int>::Create();
//     list->push_back(1);
template <class T>
class ListComponent : public std::vector<T> {
public:
    struct Disposer {
        void operator()(ListComponent* list) const noexcept { list->Dispose(); }
    };
    using Handle = std::unique_ptr<ListComponent, Disposer>;

    static Handle Create() { return Handle(PoolFetch<ListComponent>()); }

private:
    friend class ObjectPool;
    template <class U>
    friend U* PoolFetch();

    ListComponent() = default;

    void Dispose() noexcept {
        this->clear();
        PoolRecycle(this);
    }
};

} // namespace Quarvel
