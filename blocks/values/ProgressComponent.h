#pragma once
// A bar that fills from 0 to its maximum again and again; each full bar earns one check, kept in
// the companion count component and spent one at a time. Not saved.
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

// One step of an addition as a view animates it: the bar runs to targetCount of needCount.
struct ProgressAddInfo {
    int32_t targetCount = 0;
    int32_t needCount = 0;

    friend bool operator==(const ProgressAddInfo&, const ProgressAddInfo&) = default;
};

// The earned and unspent checks of a progress bar.
class ProgressCountComponent final : public Entity {
    KIV_ENTITY(ProgressCountComponent)

public:
    int32_t current = 0;
    int32_t max = 0; // the most checks it is meant to hold
};

class ProgressComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(ProgressComponent)

public:
    int32_t current = 0;
    int32_t max = 0;
};

class ProgressCountComponentSystem {
public:
    // Spends one check; false when there is none.
    static bool ReduceCount(ProgressCountComponent& self);
    static bool HasCount(const ProgressCountComponent& self) { return self.current > 0; }
    static bool IsMax(const ProgressCountComponent& self) { return self.current >= self.max; }
    static void Clear(ProgressCountComponent& self) { self.current = 0; }
    static void RefreshMax(ProgressCountComponent&) {}
};

class ProgressComponentSystem {
public:
    // Adds `count` to the bar. Every full bar starts it again from 0, adds one to `checkCount` and
    // appends a full step; what remains after the last fill stays on the bar only while
    // `checkCount` is below `leftMaxCount`. A final step with the bar's value ends `addInfos`.
    // The count component is not touched: the caller credits the checks. A bar whose max is not
    // above 0 could never be filled and is refused with std::invalid_argument, changing nothing.
    static void Add(ProgressComponent& self, int32_t count, int32_t leftMaxCount, int32_t& checkCount,
                    std::vector<ProgressAddInfo>& addInfos);
    static bool ReduceCount(ProgressComponent& self);
    static bool HasCount(const ProgressComponent& self);
    static bool IsMax(const ProgressComponent& self);
    // Empties the bar and the checks.
    static void Clear(ProgressComponent& self);

    class ProgressComponentAwakeSystem final : public AwakeSystem<ProgressComponent> {
    protected:
        void Awake(ProgressComponent& self) override { self.AddComponent<ProgressCountComponent>(); }
    };

private:
    static ProgressCountComponent& Count(const ProgressComponent& self);
};

} // namespace Quarvel
