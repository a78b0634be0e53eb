/*
 * Implements a unit's table lookup, its position, rotation and scale, and the direction vectors
 * derived from the rotation. The setters store first and publish afterwards, so a handler reads
 * the new value. Setting Forward goes through LookRotation and the Rotation setter and is
 * announced too. Awake writes the fields directly and publishes nothing, whereas a loaded unit
 * gets its scale through the setter.
 */
#include "cars/Unit.h"

#include "blocks/BlockEvents.h"
#include "blocks/values/ConfigIdComponent.h"
#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"

#include <cmath>

namespace Quarvel {

namespace {

using Platform::Quat;
using Platform::Vec3;

// The rotation of the orthonormal matrix with columns t, u, f.
Quat FromColumns(Vec3 t, Vec3 u, Vec3 f) {
    const float m00 = t.x, m10 = t.y, m20 = t.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    // Here s is four times w: the identity matrix has trace 3, so s = sqrt(4) * 2 = 4 and w = 0.25
    // * 4 = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    // With a trace of zero or less w may be zero, so the divisor comes from the largest diagonal
    // entry instead. Looking toward -Z gives the diagonal -1, 1, -1, which ends in the m11 branch
    // with s = 4 and the rotation (0, 1, 0, 0).
    if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        return {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        return {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    return {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
}

} // namespace

Quat LookRotation(Vec3 forward) {
    Vec3 f = forward.Normalized();
    if (f == Vec3{}) return Quat::Identity();
    Vec3 t = Vec3::Cross({0, 1, 0}, f);
    // Looking straight up or down leaves no right axis to take from the world's up.
    t = t.Length() < 1e-6f ? Vec3{1, 0, 0} : t.Normalized();
    return FromColumns(t, Vec3::Cross(f, t), f);
}

int32_t Unit::ConfigId() const {
    const auto* config = GetComponent<ConfigIdComponent>();
    return config == nullptr ? 0 : config->configId;
}

const DocUnit& Unit::DocData() const { return ItemHelper::LoadedTables().TbUnit.Get(ConfigId()); }

void Unit::Position(Vec3 value) {
    position = value;
    PublishInDomain(*this, ChangePosition{Ref<Unit>(*this)});
}

void Unit::Rotation(Quat value) {
    rotation = value;
    PublishInDomain(*this, ChangeRotation{Ref<Unit>(*this)});
}

void Unit::LocalScale(Vec3 value) {
    localScale = value;
    PublishInDomain(*this, ChangeScale{Ref<Unit>(*this)});
}

Vec3 Unit::Forward() const { return rotation * Vec3{0, 0, 1}; }

void Unit::Forward(Vec3 value) {
    // LookRotation answers a zero direction with the identity, which would swing the unit round to
    // +Z.
    if (value.Normalized() == Vec3{}) return;
    Rotation(LookRotation(value));
}

Vec3 Unit::Right() const { return rotation * Vec3{1, 0, 0}; }

Vec3 Unit::Up() const { return rotation * Vec3{0, 1, 0}; }

void UnitSystem::UnitAwakeSystem::Awake(Unit& self, int32_t configId) {
    self.unitType = UnitType{};
    self.position = {};
    self.rotation = {0, 0, 0, 0};
    self.localScale = {};
    self.AddComponent<ConfigIdComponent>(configId);
}

void UnitSystem::UnitDeserializeSystem::Deserialize(Unit& self) {
    // The row is found through ConfigIdComponent, which must be back on the unit by now; without
    // it the lookup uses id 0.
    const Vector3& scale = self.DocData().LocalScale;
    self.LocalScale(Vec3{scale.x, scale.y, scale.z});
}

} // namespace Quarvel
