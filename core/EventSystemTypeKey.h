#pragma once
// Dense numbers for the value types the handler tables are keyed by (event structs, invoke
// arguments), so that the tables are vectors indexed by number rather than hash maps.
#include "core/TypeName.h"

#include <cstdint>
#include <string>

namespace Quarvel {

struct TypeKey {
    uint32_t Id = 0;  // dense, handed out in order of first use
    std::string Name; // the class name without namespace ("TimerCallback")
};

namespace Detail {
uint32_t NextTypeKeyId();
} // namespace Detail

// The key of T; the same object on every call.
template <class T>
const TypeKey& TypeKeyOf() {
    static const TypeKey key{Detail::NextTypeKeyId(), SimpleTypeName<T>()};
    return key;
}

} // namespace Quarvel
