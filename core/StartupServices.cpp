#include "core/StartupServices.h"

namespace Quarvel {

StartupServices& StartupServices::Instance() {
    static StartupServices services;
    return services;
}

void StartupServices::Reset() { Instance() = StartupServices{}; }

} // namespace Quarvel
