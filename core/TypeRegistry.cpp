#include "core/TypeRegistry.h"

#include "core/TypeName.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace Quarvel {

bool ClassInfo::HasAttribute(std::type_index attribute) const {
    for (const auto& entry : Attributes)
        if (entry.first == attribute) return true;
    return false;
}

namespace {
bool IsIdentifier(std::string_view id) {
    if (id.empty() || id.starts_with("_GLOBAL__N")) return false; // an anonymous namespace
    for (char c : id)
        if (!Detail::IsIdentifierChar(c)) return false;
    return true;
}

// Splits a plain name ("5World") or plain names nested in each other ("N7Quarvel5WorldE") into
// its names, calling part(id) for each while it returns true. False, possibly after some calls,
// when the name is anything else (templates, local classes, std::) or a part refused.
template <class F>
bool ForEachPlainPart(std::string_view mangled, F&& part) {
    const bool nested = mangled.starts_with('N');
    if (nested) {
        if (!mangled.ends_with('E')) return false;
        mangled = mangled.substr(1, mangled.size() - 2);
    }
    int parts = 0;
    while (!mangled.empty()) {
        if (mangled.front() < '1' || mangled.front() > '9') return false;
        size_t length = 0, digits = 0;
        while (digits < mangled.size() && mangled[digits] >= '0' && mangled[digits] <= '9' && digits < 6)
            length = length * 10 + static_cast<size_t>(mangled[digits++] - '0');
        if (length > mangled.size() - digits) return false;
        if (!part(mangled.substr(digits, length))) return false;
        ++parts;
        mangled.remove_prefix(digits + length);
    }
    return nested ? parts >= 2 : parts == 1;
}

// A plain name read without the demangler, which costs a good share of the registration at
// every start. The name is checked and measured first, so it is built in one allocation and
// names left to the demangler cost none.
bool ReadPlainName(std::string_view mangled, std::string& out) {
    size_t size = 0;
    const bool plain = ForEachPlainPart(mangled, [&](std::string_view id) {
        size += id.size() + 1;
        return IsIdentifier(id);
    });
    if (!plain) return false;
    out.clear();
    out.reserve(size - 1);
    ForEachPlainPart(mangled, [&](std::string_view id) {
        if (!out.empty()) out.push_back('.');
        out.append(id);
        return true;
    });
    return true;
}
} // namespace

std::string FullClassName(const std::type_info& type) {
    std::string plain;
    if (ReadPlainName(type.name(), plain)) return plain;
    // "::" becomes "." in place: the name only gets shorter.
    std::string name = Demangle(type.name());
    size_t length = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            name[length++] = '.';
            ++i;
        } else {
            name[length++] = name[i];
        }
    }
    name.resize(length);
    return name;
}

void TypeRegistry::CheckCompiledName(const std::string& name, const std::type_info& type) {
    const std::string read = FullClassName(type);
    if (name != read) throw std::logic_error("the compiler names the class " + name + ", the reader " + read);
}

uint64_t TypeRegistry::newest_ = 0;

TypeRegistry::TypeRegistry() : serial_(++newest_) {}

TypeRegistry::TypeRegistry(TypeRegistry&& other) noexcept { *this = std::move(other); }

TypeRegistry& TypeRegistry::operator=(TypeRegistry&& other) noexcept {
    if (this == &other) return *this;
    records_ = std::move(other.records_);
    classes_ = std::move(other.classes_);
    byClass_ = std::move(other.byClass_);
    byName_ = std::move(other.byName_);
    sharedAttributes_ = std::move(other.sharedAttributes_);
    indexed_ = std::exchange(other.indexed_, false);
    // The slots may still name these records under the old serial: neither side reads them again.
    serial_ = other.serial_ = 0;
    other.records_.clear();
    other.classes_.clear();
    other.byClass_.clear();
    other.byName_.clear();
    other.sharedAttributes_.clear();
    return *this;
}

ClassInfo* TypeRegistry::Find(std::type_index cls) const {
    for (ClassInfo* info : classes_)
        if (info->Class == cls) return info;
    return nullptr;
}

ClassInfo* TypeRegistry::Indexed(std::type_index cls) {
    if (!indexed_) {
        byClass_.clear();
        for (ClassInfo* info : classes_) byClass_.emplace(info->Class, info);
        indexed_ = true;
    }
    auto it = byClass_.find(cls);
    return it == byClass_.end() ? nullptr : it->second;
}

const ClassInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

namespace {
// The game lists some two thousand classes: growing the maps step by step rehashes them often.
constexpr size_t GameClasses = 2048;
constexpr size_t RecordsPerChunk = 512;
} // namespace

TypeRegistry::Made TypeRegistry::Make(std::type_index cls, std::string fullName) {
    if (classes_.empty()) {
        classes_.reserve(GameClasses);
        byName_.reserve(GameClasses);
    }
    if (records_.empty() || records_.back().size() == records_.back().capacity()) {
        records_.emplace_back();
        records_.back().reserve(RecordsPerChunk);
    }
    ClassInfo& record = records_.back().emplace_back(cls, std::move(fullName));
    auto [named, fresh] = byName_.try_emplace(record.FullName, &record);
    if (!fresh) {
        const std::string name = std::move(record.FullName);
        records_.back().pop_back();
        return {Twice(*named->second, name), false};
    }
    classes_.push_back(&record);
    return {record, true};
}

ClassInfo& TypeRegistry::Twice(ClassInfo& known, const std::string& fullName) {
#ifndef NDEBUG
    (void)known;
    throw std::logic_error("class registered twice: " + fullName);
#else
    (void)fullName;
    return known;
#endif
}

} // namespace Quarvel
