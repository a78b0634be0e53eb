#include "core/InstanceIdTable.h"

#include <utility>

namespace Quarvel {

bool InstanceIdTable::Add(int64_t id, Entity* entity) {
    if (2 * (count_ + 1) > cells_.size()) Grow();
    size_t mask = cells_.size() - 1;
    for (size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
        Cell& cell = cells_[i];
        if (cell.id == id) return false;
        if (cell.id == 0) {
            cell = Cell{id, entity};
            ++count_;
            return true;
        }
    }
}

bool InstanceIdTable::Remove(int64_t id) {
    if (count_ == 0) return false;
    size_t mask = cells_.size() - 1;
    size_t i = Hash(id) & mask;
    while (cells_[i].id != id) {
        if (cells_[i].id == 0) return false;
        i = (i + 1) & mask;
    }
    // Backward-shift deletion: pull later cells of the probe run into the hole.
    size_t hole = i;
    for (size_t j = (i + 1) & mask; cells_[j].id != 0; j = (j + 1) & mask) {
        size_t home = Hash(cells_[j].id) & mask;
        bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (between) continue;
        cells_[hole] = cells_[j];
        hole = j;
    }
    cells_[hole] = Cell{};
    --count_;
    return true;
}

void InstanceIdTable::Grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(old.empty() ? 64 : old.size() * 2, Cell{});
    count_ = 0;
    for (const Cell& cell : old)
        if (cell.id != 0) Add(cell.id, cell.entity);
}

} // namespace Quarvel
