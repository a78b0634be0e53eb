#pragma once
// Template fields of the physics components that refuse some numbers: sizes, radii and drags
// may not be negative, a mass must be above 0. The error names the node.
#include "platform/FieldCodecs.h"

namespace Platform {

enum class NumberRule { NonNegative, Positive };

template <class T, NumberRule R>
struct CheckedValue {
    T value{};
};

namespace physicsfields {
inline bool Fits(float v, NumberRule rule) { return rule == NumberRule::Positive ? v > 0 : v >= 0; }
inline bool Fits(Vec3 v, NumberRule rule) { return Fits(v.x, rule) && Fits(v.y, rule) && Fits(v.z, rule); }
} // namespace physicsfields

template <class T, NumberRule R>
struct FieldCodec<CheckedValue<T, R>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, CheckedValue<T, R>& out) {
        T value{};
        if (!FieldCodec<T>::Parse(v, ctx, value)) return false;
        if (!physicsfields::Fits(value, R)) {
            std::string node = ctx.node ? "node '" + ctx.node->Name() + "': " : std::string();
            ctx.error = node + (R == NumberRule::Positive ? "must be above 0" : "must not be negative");
            return false;
        }
        out.value = value;
        return true;
    }
    static void Copy(const CheckedValue<T, R>& from, CheckedValue<T, R>& to, const CloneMap&) { to = from; }
};

} // namespace Platform
