/*
 * Fills a bar, turning full bars into checks and animation steps, and forwards the check queries
 * to the companion count component. That companion must exist, or Count throws.
 */
#include "blocks/values/ProgressComponent.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

bool ProgressCountComponentSystem::ReduceCount(ProgressCountComponent& self) {
    if (self.current <= 0) return false;
    --self.current;
    return true;
}

ProgressCountComponent& ProgressComponentSystem::Count(const ProgressComponent& self) {
    ProgressCountComponent* count = self.GetComponent<ProgressCountComponent>();
    if (count == nullptr) throw std::logic_error("ProgressComponent has no ProgressCountComponent");
    return *count;
}

void ProgressComponentSystem::Add(ProgressComponent& self, int32_t count, int32_t leftMaxCount, int32_t& checkCount,
                                  std::vector<ProgressAddInfo>& addInfos) {
    if (self.max <= 0)
        throw std::invalid_argument("ProgressComponent: max must be above 0, not " + std::to_string(self.max));
    for (;;) {
        // What is left after filling the bar; 0 still counts as a fill. With max 10, current 7 and
        // count 15, the rests are 12, 2 and -8: two checks, and 2 remains.
        int64_t rest = int64_t{count} - (int64_t{self.max} - self.current);
        if (rest < 0) break;
        self.current = 0;
        ++checkCount;
        addInfos.push_back({self.max, self.max});
        count = static_cast<int32_t>(rest);
    }
    // checkCount includes what the caller passed in. Once it reaches leftMaxCount the remainder is
    // dropped, even if this call filled no bar.
    if (checkCount < leftMaxCount) self.current += count;
    addInfos.push_back({self.current, self.max});
}

bool ProgressComponentSystem::ReduceCount(ProgressComponent& self) { return ProgressCountComponentSystem::ReduceCount(Count(self)); }

bool ProgressComponentSystem::HasCount(const ProgressComponent& self) { return ProgressCountComponentSystem::HasCount(Count(self)); }

bool ProgressComponentSystem::IsMax(const ProgressComponent& self) { return ProgressCountComponentSystem::IsMax(Count(self)); }

void ProgressComponentSystem::Clear(ProgressComponent& self) {
    self.current = 0;
    ProgressCountComponentSystem::Clear(Count(self));
}

} // namespace Quarvel
