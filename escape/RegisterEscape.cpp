#include "escape/RegisterEscape.h"

#include "core/TypeRegistry.h"
#include "escape/CityEscapeComponent.h"
#include "escape/view/UnitEscapeView.h"

namespace Quarvel {

void RegisterEscape(TypeRegistry& r) {
    r.Entity<CityEscapeComponent>();
    r.Entity<CityEscape>();
    r.Entity<UnitEscapeView>();
}

} // namespace Quarvel
