#pragma once
// The one walk of the chains of table rows linked through NextId. A chain ends at the first id
// that names no row; a row reached a second time means the data loops, which is logged once and
// ends the walk there, so broken data can never hang the game.
#include "core/LogPrinter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace Quarvel {

struct ChainWalkResult {
    int32_t visited = 0; // rows handed to the visitor
    bool looped = false; // stopped at a row already visited
    int32_t loopId = 0;  // that row's id
};

class ChainWalk {
public:
    // From `startId`, while find(id) gives a row (a pointer, null for none), calls visit(row) and
    // goes on with next(row). visit may return bool: false ends the walk after that row.
    template <class Find, class Next, class Visit>
    static ChainWalkResult Walk(std::string_view chainName, int32_t startId, Find&& find, Next&& next, Visit&& visit) {
        ChainWalkResult result;
        std::unordered_set<int32_t> seen;
        for (int32_t id = startId;;) {
            const auto* row = find(id);
            if (row == nullptr) break;
            if (!seen.insert(id).second) {
                result.looped = true;
                result.loopId = id;
                LogPrinter::Error("chain of " + std::string(chainName) + " from " + std::to_string(startId) +
                                  " loops back to row " + std::to_string(id) + "; the walk stops there");
                break;
            }
            ++result.visited;
            if constexpr (std::is_same_v<decltype(visit(*row)), bool>) {
                if (!visit(*row)) break;
            } else {
                visit(*row);
            }
            id = next(*row);
        }
        return result;
    }

    // A keyed table's chain through its rows' NextId, looked up with GetOrDefault.
    template <class Table, class Visit>
    static ChainWalkResult Walk(const Table& table, int32_t startId, Visit&& visit) {
        using Row = typename Table::RowType;
        return Walk(
            Table::RegistryName, startId, [&table](int32_t id) { return table.GetOrDefault(id); },
            [](const Row& row) { return row.NextId; }, std::forward<Visit>(visit));
    }
};

} // namespace Quarvel
