#pragma once
// The run-time marks of the board's asynchronous flows. A guard raises its mark for as long as it
// lives, so a flow that fails, is dropped or finds its board disposed never leaves a mark set.
#include "core/Ref.h"

#include <cstdint>

namespace Quarvel {

class MergeGrid;
class MergeGridComponent;

// Holds the board busy: a counter, so the board stays busy until the last draw or merge ends.
class ScopedBusy {
public:
    explicit ScopedBusy(MergeGridComponent& board);
    ~ScopedBusy();
    ScopedBusy(const ScopedBusy&) = delete;
    ScopedBusy& operator=(const ScopedBusy&) = delete;

private:
    Ref<MergeGridComponent> board_;
    int64_t instanceId_;
};

// Holds a cell in use while its part is being put in or merged.
class ScopedInUse {
public:
    explicit ScopedInUse(MergeGrid& grid);
    ~ScopedInUse();
    ScopedInUse(const ScopedInUse&) = delete;
    ScopedInUse& operator=(const ScopedInUse&) = delete;

private:
    Ref<MergeGrid> grid_;
    int64_t instanceId_;
};

} // namespace Quarvel
