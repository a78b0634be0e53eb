#include "tools/tablegen/RowChecks.h"

namespace Quarvel::Tablegen {

void CheckReference(CheckContext& ctx, std::string_view table, int64_t id, bool noneAllowed) {
    if (noneAllowed && id <= 0) return;
    auto it = ctx.keys.find(std::string(table));
    if (it == ctx.keys.end()) {
        ctx.Problem("the field names the table " + std::string(table) + ", which is not a keyed table");
        return;
    }
    if (!it->second.ints.contains(id))
        ctx.Problem("id " + std::to_string(id) + " names no row of " + std::string(table) +
                    (noneAllowed ? " (use 0 for none)" : ""));
}

void CheckTimerPeriod(CheckContext& ctx, double value, int64_t msPerUnit) {
    const double period = std::trunc(value) * static_cast<double>(msPerUnit);
    if (period < 100)
        ctx.Problem("a repeated timer of " + std::to_string(static_cast<int64_t>(period)) +
                    " ms; timers repeat at 100 ms or more");
}

} // namespace Quarvel::Tablegen
