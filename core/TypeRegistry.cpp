#include "core/TypeRegistry.h"

#include "core/TypeName.h"

#include <string_view>

namespace Quarvel {

bool ClassInfo::HasAttribute(std::type_index attribute) const {
    for (const auto& entry : Attributes)
        if (entry.first == attribute) return true;
    return false;
}

namespace {
bool IsIdentifier(std::string_view id) {
    if (id.empty() || id.starts_with("_GLOBAL__N")) return false; // an anonymous namespace
    // Not std::isalnum: a call into the locale for each letter costs as much as the demangler.
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// A plain name ("5World") or plain names nested in each other ("N7Quarvel5WorldE"), read without
// the demangler: it costs a good share of the registration at every start. Anything else
// (templates, anonymous namespaces, local classes, std::) is left to the demangler.
bool ReadPlainName(std::string_view mangled, std::string& out) {
    const bool nested = mangled.starts_with('N');
    if (nested) {
        if (!mangled.ends_with('E')) return false;
        mangled = mangled.substr(1, mangled.size() - 2);
    }
    out.clear();
    int parts = 0;
    while (!mangled.empty()) {
        if (mangled.front() < '1' || mangled.front() > '9') return false;
        size_t length = 0, digits = 0;
        while (digits < mangled.size() && mangled[digits] >= '0' && mangled[digits] <= '9' && digits < 6)
            length = length * 10 + static_cast<size_t>(mangled[digits++] - '0');
        if (length > mangled.size() - digits) return false;
        std::string_view id = mangled.substr(digits, length);
        if (!IsIdentifier(id)) return false;
        if (parts++ > 0) out.push_back('.');
        out.append(id);
        mangled.remove_prefix(digits + length);
    }
    return nested ? parts >= 2 : parts == 1;
}
} // namespace

std::string FullClassName(const std::type_info& type) {
    if (std::string plain; ReadPlainName(type.name(), plain)) return plain;
    std::string name = Demangle(type.name());
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

ClassInfo* TypeRegistry::Find(std::type_index cls) const {
    auto it = byClass_.find(cls);
    return it == byClass_.end() ? nullptr : it->second;
}

const ClassInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second;
}

ClassInfo& TypeRegistry::Add(std::unique_ptr<ClassInfo> info) {
    // The game lists some two thousand classes: growing the maps step by step rehashes them often.
    if (classes_.empty()) {
        constexpr size_t GameClasses = 2048;
        classes_.reserve(GameClasses);
        byClass_.reserve(GameClasses);
        byName_.reserve(GameClasses);
    }
    ClassInfo* known = Find(info->Class);
    if (known == nullptr) {
        auto named = byName_.find(info->FullName);
        if (named != byName_.end()) known = named->second;
    }
    if (known != nullptr) {
#ifndef NDEBUG
        throw std::logic_error("class registered twice: " + info->FullName);
#else
        return *known;
#endif
    }
    ClassInfo& added = *info;
    byClass_.emplace(added.Class, &added);
    byName_.emplace(added.FullName, &added);
    classes_.push_back(std::move(info));
    return added;
}

} // namespace Quarvel
