#include "blocks/BlockServices.h"

namespace Quarvel {

UnitServices& UnitServices::Instance() {
    static UnitServices services;
    return services;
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
