/*
 * Turns mangled type names into readable ones through the C++ ABI demangler and cuts qualified
 * names to the bare class.
 */
#include "core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Quarvel {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string SimpleName(std::string_view qualified) {
    // Drop template arguments, then everything up to the last "::".
    size_t angle = qualified.find('<');
    // Cutting at the "<" first keeps a "::" inside the arguments from counting as the last:
    // "A::B<C::D>" gives "B".
    std::string_view base = angle == std::string_view::npos ? qualified : qualified.substr(0, angle);
    size_t colon = base.rfind("::");
    if (colon != std::string_view::npos) base = base.substr(colon + 2);
    return std::string(base);
}

} // namespace Quarvel
