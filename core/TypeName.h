#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

namespace Quarvel {

// Readable class name of a mangled type name ("Quarvel::TimeInfo").
std::string Demangle(const char* mangled);

// The class name without namespaces or template arguments ("TimeInfo").
std::string SimpleName(std::string_view qualified);

template <class T>
std::string SimpleTypeName() {
    return SimpleName(Demangle(typeid(T).name()));
}

} // namespace Quarvel
