#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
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

template <class T>
constexpr std::string_view Spelled() {
#if defined(__GNUC__) && !defined(__clang__)
    return SpelledClass(SignatureOf<T>());
#else
    return {}; // clang leaves inline namespaces and the scope of local classes out of the text
#endif
}

// Whether `spelled` reads "base<args...>", where the compiler may leave out trailing arguments
// that equal their defaults (the mangled name, and so the demangler, keeps them).
template <size_t N>
constexpr bool SpelledAs(std::string_view spelled, std::string_view base, const std::array<std::string_view, N>& args) {
    if (!spelled.starts_with(base)) return false;
    std::string_view rest = spelled.substr(base.size());
    if (!rest.starts_with('<') || !rest.ends_with('>')) return false;
    rest = rest.substr(1, rest.size() - 2);
    for (const std::string_view arg : args) {
        if (!rest.starts_with(arg)) return false;
        rest.remove_prefix(arg.size());
        if (rest.empty()) return true;
        if (!rest.starts_with(", ")) return false;
        rest.remove_prefix(2);
    }
    return false;
}

template <size_t N>
constexpr size_t PutDotted(std::array<char, N>& out, size_t at, std::string_view name) {
    for (size_t i = 0; i < name.size() && at < N; ++i) {
        out[at++] = name[i] == ':' ? '.' : name[i];
        if (name[i] == ':') ++i;
    }
    return at;
}

template <size_t N>
constexpr std::array<char, N> Dotted(std::string_view name) {
    std::array<char, N> out{};
    PutDotted(out, 0, name);
    return out;
}

template <size_t N>
constexpr size_t Put(std::array<char, N>& out, size_t at, std::string_view text) {
    for (size_t i = 0; i < text.size() && at < N; ++i) out[at++] = text[i];
    return at;
}

// "base<arg, arg>" with every "::" read as ".".
template <size_t N, size_t M>
constexpr std::array<char, N> DottedTemplate(std::string_view base, const std::array<std::string_view, M>& args) {
    std::array<char, N> out{};
    size_t at = Put(out, PutDotted(out, 0, base), "<");
    for (size_t i = 0; i < M; ++i) at = PutDotted(out, i == 0 ? at : Put(out, at, ", "), args[i]);
    Put(out, at, ">");
    return out;
}

// A class of a plain name.
template <class T>
struct CompiledName {
    static constexpr std::string_view spelled = Spelled<T>();
    // Classes only: the compiler spells a few other types by another name (std::nullptr_t).
    static constexpr bool plain = std::is_class_v<T> && IsPlainSpelling(spelled);
    static constexpr size_t size = plain ? DottedSize(spelled) : 0;
    static constexpr std::array<char, size> text = Dotted<size>(spelled);
};

// A class template's specialisation over classes of plain names only ("Quarvel.UIViewDestroySystem<
// Quarvel.ESItemViewComponent>"), the most common template among the game's classes. Its arguments
// come from the type itself, defaults included; the compiler's text only has to agree with them.
template <template <class...> class Template, class... A>
struct CompiledName<Template<A...>> {
    static constexpr std::string_view spelled = Spelled<Template<A...>>();
    static constexpr std::string_view base = spelled.substr(0, spelled.find('<'));
    static constexpr std::array<std::string_view, sizeof...(A)> args = {CompiledName<A>::spelled...};
    static constexpr bool plainArgs = ((std::is_class_v<A> && IsPlainSpelling(CompiledName<A>::spelled)) && ...);
    static constexpr bool plain =
        sizeof...(A) > 0 && plainArgs && IsPlainSpelling(base) && SpelledAs(spelled, base, args);
    // "<", ">" and a ", " between each two arguments.
    static constexpr size_t size =
        plain ? DottedSize(base) + 2 * sizeof...(A) + (0 + ... + DottedSize(CompiledName<A>::spelled)) : 0;
    static constexpr std::array<char, size> text = plain ? DottedTemplate<size>(base, args) : std::array<char, size>{};
};

} // namespace Detail

// The full class name of T ("Quarvel.WorldComponentSystem.AwakeSystem") made by the compiler,
// for classes of plain names and templates over such classes; empty for every other class, whose
// name is read at run time.
template <class T>
constexpr std::string_view CompiledClassName() {
    using Name = Detail::CompiledName<T>;
    return std::string_view(Name::text.data(), Name::text.size());
}

} // namespace Quarvel
