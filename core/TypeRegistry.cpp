#include "core/TypeRegistry.h"

#include "core/TypeName.h"

namespace Quarvel {

bool ClassInfo::HasAttribute(std::type_index attribute) const {
    for (const auto& entry : Attributes)
        if (entry.first == attribute) return true;
    return false;
}

std::string FullClassName(const std::type_info& type) {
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
