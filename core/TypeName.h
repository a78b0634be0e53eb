#pragma once
#include <array>
#include <cstddef>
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

namespace Detail {

#if defined(__GNUC__) && !defined(__clang__)
template <class T>
constexpr const char* SignatureOf() {
    return __PRETTY_FUNCTION__; // "constexpr const char* ...SignatureOf() [with T = Quarvel::Item]"
}

// T as g++ spells it in SignatureOf<T>'s text; empty when the text has another form.
constexpr std::string_view SpelledClass(std::string_view signature) {
    constexpr std::string_view with = "[with T = ";
    const size_t at = signature.find(with);
    if (at == std::string_view::npos || !signature.ends_with(']')) return {};
    const size_t begin = at + with.size();
    return signature.substr(begin, signature.size() - 1 - begin);
}
#endif

constexpr bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Identifiers joined by "::" and nothing else. Templates, anonymous namespaces ("{anonymous}")
// and local classes ("f()::Local") are not: their spelling can differ from the demangler's.
constexpr bool IsPlainSpelling(std::string_view name) {
    bool partStart = true;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':') {
            if (partStart || i + 1 == name.size() || name[i + 1] != ':') return false;
            ++i;
            partStart = true;
        } else if (IsIdentifierChar(c) && !(partStart && c >= '0' && c <= '9')) {
            partStart = false;
        } else {
            return false;
        }
    }
    return !partStart;
}

// The spelling with "::" read as ".", which shortens it by one for each.
constexpr size_t DottedSize(std::string_view name) {
    size_t size = name.size();
    for (size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == ':' && name[i + 1] == ':') --size, ++i;
    return size;
}

template <size_t N>
constexpr std::array<char, N> Dotted(std::string_view name) {
    std::array<char, N> out{};
    size_t length = 0;
    for (size_t i = 0; i < name.size() && length < N; ++i) {
        out[length++] = name[i] == ':' ? '.' : name[i];
        if (name[i] == ':') ++i;
    }
    return out;
}

template <class T>
struct CompiledName {
#if defined(__GNUC__) && !defined(__clang__)
    static constexpr std::string_view spelled = SpelledClass(SignatureOf<T>());
#else
    // clang leaves inline namespaces and the scope of local classes out of the text.
    static constexpr std::string_view spelled = {};
#endif
    static constexpr bool plain = IsPlainSpelling(spelled);
    static constexpr std::array<char, plain ? DottedSize(spelled) : 0> text =
        Dotted<plain ? DottedSize(spelled) : 0>(spelled);
};

} // namespace Detail

// The full class name of T ("Quarvel.WorldComponentSystem.AwakeSystem") made by the compiler,
// for classes of plain names; empty for every other class, whose name is read at run time.
template <class T>
constexpr std::string_view CompiledClassName() {
    using Name = Detail::CompiledName<T>;
    return std::string_view(Name::text.data(), Name::text.size());
}

} // namespace Quarvel
