#include "escape/CityEscapeComponent.h"

namespace Quarvel {

CityEscape* CityEscapeComponentSystem::GetCurrent(const CityEscapeComponent& self) {
    return self.current && !self.current->IsDisposed() ? self.current.get() : nullptr;
}

} // namespace Quarvel
