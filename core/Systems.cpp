/*
 * Holds the non-template parts behind KindOf and CastEntity: the id counter, readable kind names
 * and the cast error.
 */
#include "core/Systems.h"

#include "core/TypeName.h"

#include <stdexcept>

namespace Quarvel {

uint32_t SystemKind::NextId() {
    static uint32_t next = 0;
    return next++;
}

namespace Detail {

std::string KindName(const std::type_info& kind) {
    std::string name = Demangle(kind.name());
    // "Quarvel::IAwakeSystem<int, std::__cxx11::basic_string<...> >" reads better without our
    // own namespace.
    const std::string ns = "Quarvel::";
    // The search resumes at the erase point because the rest has moved there:
    // "Quarvel::A<Quarvel::B>" becomes "A<B>".
    for (size_t at = name.find(ns); at != std::string::npos; at = name.find(ns, at)) name.erase(at, ns.size());
    return name;
}

void ThrowInvalidCast(const Entity& entity, const EntityType& wanted) {
    throw std::runtime_error("invalid cast: " + entity.GetEntityType().FullName + " is not " + wanted.FullName);
}

} // namespace Detail
} // namespace Quarvel
