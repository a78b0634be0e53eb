#pragma once

namespace Quarvel {

class TypeRegistry;

// The classes of time, timers and the object wait.
void RegisterTime(TypeRegistry& r);

} // namespace Quarvel
