#pragma once
#include "core/TypeRegistry.h"

namespace Quarvel {

// The car's views, its equipment widget, the garage car view and the handlers that drive them.
void RegisterCarPresentation(TypeRegistry& r);

} // namespace Quarvel
