#pragma once

namespace Quarvel {

class TypeRegistry;

// The terminal's screen header values and the handlers that print the screen as windows come and go.
void RegisterTerminal(TypeRegistry& r);

} // namespace Quarvel
