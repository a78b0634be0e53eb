#pragma once

namespace Quarvel {

class TypeRegistry;

// The scenes' holders and the handlers of the start-up chain.
void RegisterStartup(TypeRegistry& r);

} // namespace Quarvel
