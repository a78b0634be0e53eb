#pragma once
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"

#include <cstdint>

namespace Quarvel {

// A unit's numeric attributes: key -> 64-bit value, a key never written reading 0. Values read
// or written as float are stored times 10000. The unit cache saves it with its unit.
class NumericComponent final : public Entity, public IUnitCache {
    KIV_ENTITY(NumericComponent)

public:
    OrderedDict<int32_t, int64_t> numericDic;

    KIV_SAVED(2, &NumericComponent::componentsDB, &NumericComponent::numericDic, &NumericComponent::childrenDB,
              &NumericComponent::Id)

    // The indexer: reads through GetByKey, writes through Insert with publishing on.
    class Slot {
    public:
        operator int64_t() const;
        Slot& operator=(int64_t value);

    private:
        friend class NumericComponent;
        Slot(NumericComponent& owner, int32_t key) : owner_(owner), key_(key) {}
        NumericComponent& owner_;
        int32_t key_;
    };
    Slot operator[](int32_t key) { return Slot(*this, key); }
    int64_t operator[](int32_t key) const;
};

// A final value changed. Published on the normal bus in the owner's domain scene.
struct NumericChange {
    Ref<Entity> entity; // the unit that owns the component
    int32_t numericType = 0;
    int64_t oldValue = 0;
    int64_t newValue = 0;
};

class NumericComponentSystem {
public:
    static int64_t GetByKey(const NumericComponent& self, int32_t key);
    static int64_t GetAsLong(const NumericComponent& self, int32_t key) { return GetByKey(self, key); }
    // The low 32 bits of the stored value.
    static int32_t GetAsInt(const NumericComponent& self, int32_t key);
    // The stored value in single precision, divided by 10000.
    static float GetAsFloat(const NumericComponent& self, int32_t key);

    // Stores value x 10000 in single precision, truncated toward zero. A product that is not a
    // number or lies outside the 32-bit range is refused with an error and stores nothing.
    static void Set(NumericComponent& self, int32_t key, float value);
    static void Set(NumericComponent& self, int32_t key, int32_t value);
    static void Set(NumericComponent& self, int32_t key, int64_t value);
    static void SetNoEvent(NumericComponent& self, int32_t key, int64_t value);

    // The common write: nothing happens when the value is already stored; a part key recomputes
    // its final, a final key publishes its change when asked to.
    static void Insert(NumericComponent& self, int32_t key, int64_t value, bool isPublicEvent);
    // Recomputes the final of a part key from its five parts.
    static void Update(NumericComponent& self, int32_t partKey, bool isPublicEvent);

    // The final from its parts, step by step in single precision:
    // trunc((100 + fp/10000) * ((100 + p/10000) * (b + a) / 100 + fa) / 100).
    static int64_t ComputeFinal(int64_t base, int64_t add, int64_t pct, int64_t finalAdd, int64_t finalPct);
};

} // namespace Quarvel
