/*
 * Holds each struct of hooks in a function-local static, built on first use, so subsystems can
 * fill them in any order. ResetBlockServices assigns empty structs in place, which keeps
 * references from Instance valid.
 */
#include "blocks/BlockServices.h"

namespace Quarvel {

UnitServices& UnitServices::Instance() {
    static UnitServices services;
    return services;
}

Entity* UnitServices::MyUnitOrNull(EntityScene& scene) {
    const auto& getMyUnit = Instance().GetMyUnit;
    return getMyUnit ? getMyUnit(scene) : nullptr;
}

IdleServices& IdleServices::Instance() {
    static IdleServices services;
    return services;
}

AdServices& AdServices::Instance() {
    static AdServices services;
    return services;
}

void ResetBlockServices() {
    UnitServices::Instance() = {};
    IdleServices::Instance() = {};
    AdServices::Instance() = {};
}

} // namespace Quarvel
