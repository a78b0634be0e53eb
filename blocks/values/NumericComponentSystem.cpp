#include "blocks/BlockEvents.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "core/LogPrinter.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

// The final is defined in single precision; wider intermediates would change results.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in float");

namespace Quarvel {

namespace {

// Truncation toward zero; values beyond the 64-bit range saturate instead of being undefined.
int64_t TruncToInt64(float x) {
    if (std::isnan(x)) return 0;
    constexpr float limit = 9223372036854775808.0f; // 2^63
    if (x >= limit) return std::numeric_limits<int64_t>::max();
    if (x < -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

} // namespace

NumericComponent::Slot::operator int64_t() const { return NumericComponentSystem::GetByKey(owner_, key_); }

NumericComponent::Slot& NumericComponent::Slot::operator=(int64_t value) {
    NumericComponentSystem::Insert(owner_, key_, value, true);
    return *this;
}

int64_t NumericComponent::operator[](int32_t key) const { return NumericComponentSystem::GetByKey(*this, key); }

int64_t NumericComponentSystem::GetByKey(const NumericComponent& self, int32_t key) {
    const int64_t* value = self.numericDic.Find(key);
    return value == nullptr ? 0 : *value;
}

int32_t NumericComponentSystem::GetAsInt(const NumericComponent& self, int32_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(GetByKey(self, key)));
}

float NumericComponentSystem::GetAsFloat(const NumericComponent& self, int32_t key) {
    return static_cast<float>(GetByKey(self, key)) / 10000;
}

void NumericComponentSystem::Set(NumericComponent& self, int32_t key, float value) {
    float scaled = value * 10000;
    // 2^31 is exact in float; every float below it converts to a 32-bit integer.
    constexpr float limit = 2147483648.0f;
    if (!(scaled >= -limit && scaled < limit)) { // also refuses NaN
        LogPrinter::Error("NumericComponent: float value " + std::to_string(value) + " for key " + std::to_string(key) +
                          " is outside the stored range; nothing written");
        return;
    }
    Insert(self, key, static_cast<int64_t>(static_cast<int32_t>(scaled)), true);
}

void NumericComponentSystem::Set(NumericComponent& self, int32_t key, int32_t value) { Insert(self, key, value, true); }

void NumericComponentSystem::Set(NumericComponent& self, int32_t key, int64_t value) { Insert(self, key, value, true); }

void NumericComponentSystem::SetNoEvent(NumericComponent& self, int32_t key, int64_t value) {
    Insert(self, key, value, false);
}

void NumericComponentSystem::Insert(NumericComponent& self, int32_t key, int64_t value, bool isPublicEvent) {
    // One lookup serves the comparison and the write: this runs on every numeric change.
    int64_t* stored = self.numericDic.Find(key);
    int64_t old = stored == nullptr ? 0 : *stored;
    if (value == old) return;
    if (stored != nullptr) *stored = value;
    else self.numericDic.insert_or_assign(key, value);
    if (key >= NumericType::Max) {
        Update(self, key, isPublicEvent);
        return;
    }
    if (!isPublicEvent) return;
    Entity* owner = self.Parent();
    PublishInDomain(self, NumericChange{owner != nullptr ? Ref<Entity>(*owner) : Ref<Entity>(), key, old, value});
}

int64_t NumericComponentSystem::ComputeFinal(int64_t base, int64_t add, int64_t pct, int64_t finalAdd,
                                             int64_t finalPct) {
    // Each step rounds to float, in this order, as the design computes it.
    // The sum wraps like the design's unchecked 64-bit sum instead of being undefined.
    float x = static_cast<float>(static_cast<int64_t>(static_cast<uint64_t>(base) + static_cast<uint64_t>(add)));
    x = (static_cast<float>(pct) / 10000 + 100) * x;
    x = x / 100;
    x = x + static_cast<float>(finalAdd);
    x = (static_cast<float>(finalPct) / 10000 + 100) * x;
    x = x / 100;
    return TruncToInt64(x);
}

void NumericComponentSystem::Update(NumericComponent& self, int32_t partKey, bool isPublicEvent) {
    int32_t final = partKey / 10;
    int32_t first = final * 10;
    int64_t result = ComputeFinal(GetByKey(self, first + 1), GetByKey(self, first + 2), GetByKey(self, first + 3),
                                  GetByKey(self, first + 4), GetByKey(self, first + 5));
    Insert(self, final, result, isPublicEvent);
}

} // namespace Quarvel
