#pragma once
// The run-time marks of the board's asynchronous flows. A guard raises its mark for as long as it
// lives, so a flow that fails, is dropped or finds its board disposed never leaves a mark set.
#include "core/Ref.h"
#include "merge/MergeGrid.h"

#include <cstdint>

namespace Quarvel {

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

// Holds a cell (of the board or the storage) in use while its part is being put in or merged.
template <class Cell>
class ScopedCellInUse {
public:
    explicit ScopedCellInUse(Cell& cell) : cell_(cell), instanceId_(cell.InstanceId()) { ++cell.usingCount; }
    ~ScopedCellInUse() {
        if (cell_->InstanceId() == instanceId_ && cell_->usingCount > 0) --cell_->usingCount;
    }
    ScopedCellInUse(const ScopedCellInUse&) = delete;
    ScopedCellInUse& operator=(const ScopedCellInUse&) = delete;

private:
    Ref<Cell> cell_;
    int64_t instanceId_;
};
using ScopedInUse = ScopedCellInUse<MergeGrid>;

} // namespace Quarvel
