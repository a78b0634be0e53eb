/*
 * Maps component names and C++ classes to their field descriptions, resolves node paths, and turns
 * template text into typed values. Slot enters a class under a name; Find and Of look it up, and
 * Of keeps a cache by type id that Slot empties. The parsers report bad text by returning false.
 * CloneMap is an open-addressing hash table that pairs originals with their copies.
 */
#include "platform/ComponentRegistry.h"

#include "platform/AssetStore.h"
#include "platform/Host.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <cstdlib>

namespace Platform {

// Grows the table but does not shrink it. For a count of 9, a capacity of 16 is below 18, so it
// becomes 32.
void CloneMap::Reserve(size_t count) {
    // At most half full, a power of two so that a slot is a mask away.
    size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    if (capacity <= slots_.size()) return;
    std::vector<std::pair<const Object*, Object*>> old(capacity, {nullptr, nullptr});
    old.swap(slots_);
    // Add counts the entries again as it reinserts them. The new table has room for them all, so
    // Add does not call back into Reserve.
    size_ = 0;
    for (const auto& [original, copy] : old)
        if (original != nullptr) Add(original, copy);
}

// Gives the slot that holds original, or the free one where it belongs. It needs a non-empty table
// that is at most half full, because a free slot is what ends the probe for an absent key.
size_t CloneMap::SlotOf(const Object* original) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = static_cast<size_t>((reinterpret_cast<uintptr_t>(original) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    while (slots_[slot].first != nullptr && slots_[slot].first != original) slot = (slot + 1) & mask;
    return slot;
}

void CloneMap::Add(const Object* original, Object* copy) {
    if ((size_ + 1) * 2 > slots_.size()) Reserve(size_ + 1);
    auto& entry = slots_[SlotOf(original)];
    if (entry.first == nullptr) ++size_;
    entry = {original, copy};
}

Object* CloneMap::Find(const Object* original) const {
    if (slots_.empty() || original == nullptr) return nullptr;
    // An absent original leads to a free slot, whose copy is null.
    return slots_[SlotOf(original)].second;
}

const FieldInfo* ComponentTypeInfo::Field(const std::string& field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    // The registry is passed in because a call to Instance() during registration would re-enter
    // this initialisation.
    static const bool ready = (RegisterPlatformComponents(registry), true);
    (void)ready;
    return registry;
}

// Registering a name again reuses its object, so pointers to it stay valid, while its fields start
// empty and fieldsVersion changes. A class registered under a second name is found by type under
// the newest one.
ComponentTypeInfo& ComponentRegistry::Slot(const std::string& name, std::type_index type) {
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<ComponentTypeInfo>();
    // The name may have described another class before: that class is no longer registered.
    if (auto old = byType_.find(slot->type); old != byType_.end() && old->second == slot.get()) byType_.erase(old);
    slot->name = name;
    slot->type = type;
    slot->fields.clear();
    ++slot->fieldsVersion;
    byType_[type] = slot.get();
    byComponentType_.clear();
    return *slot;
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Of(const Component& component) const {
    const uint32_t id = component.Type().id;
    if (id < byComponentType_.size()) {
        const ComponentTypeInfo* known = byComponentType_[id];
        // A component not yet on a node reports the type id of Component whatever its class, so
        // the id alone does not prove a match.
        if (known != nullptr && known->type == typeid(component)) return known;
    }
    const ComponentTypeInfo* found = Find(typeid(component));
    if (found != nullptr) {
        if (id >= byComponentType_.size()) byComponentType_.resize(id + 1, nullptr);
        byComponentType_[id] = found;
    }
    return found;
}

bool ComponentRegistry::EnumValue(std::type_index type, const std::string& name, int& out) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return false;
    for (const auto& [n, v] : it->second)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

// An empty path gives the starting node, and empty or "." parts are skipped. "../Icon" goes to the
// parent and looks up Icon from there; a step that finds nothing ends the walk with null.
Node* FieldContext::ResolveNode(const std::string& path) const {
    Node* current = node;
    size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        current = root;
        start = 1;
    }
    while (current != nullptr && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            current = current->Parent();
        else if (part != "." && !part.empty())
            current = current->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

namespace fieldcodec {

bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

namespace {
// The whole text as one number; a leading '+' is allowed.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // from_chars stops at the first character it cannot use, so "12px" fails on ptr == end, though
    // out already holds 12.
    return ec == std::errc() && ptr == end && begin != end;
}
} // namespace

bool ParseInt(const std::string& text, long long& out) { return ParseNumber(text, out); }

bool ParseFloat(const std::string& text, double& out) { return ParseNumber(text, out); }

// Empty parts are kept and nothing is trimmed: "a,,b" gives three parts, and empty text gives one
// empty part.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

namespace {
constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A sign, up to 15 digits and at most one point ("-12.5", "0.25", "300"), read without the
// library's general reading: the digits and the power of ten are both exact doubles, so their
// quotient is the correctly rounded double the library gives too. False for anything else.
bool ParseShortDecimal(std::string_view text, double& out) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    uint64_t digits = 0;
    int count = 0, scale = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // Fifteen digits stay below 2^53, so the integer converts to a double without loss, and
        // scale stays within PowersOfTen.
        if (c < '0' || c > '9' || ++count > 15) return false;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        scale += point ? 1 : 0;
    }
    if (count == 0) return false;
    // "-12.5" has digits 125 and scale 1: 125 / 10 = 12.5, negated afterwards.
    const double value = static_cast<double>(digits) / PowersOfTen[scale];
    out = negative ? -value : value;
    return true;
}

// Read as a double, then rounded to a float, whichever way the text is read.
bool ParseFloatPart(std::string_view text, float& out) {
    double v;
    if (!ParseShortDecimal(text, v) && !ParseNumber(text, v)) return false;
    out = static_cast<float>(v);
    return true;
}
} // namespace

// The parts of a list read in place: every vector and colour of every template goes through here.
bool ParseFloats(const std::string& text, float* out, int min, int max, int& count) {
    // Counted before anything is written, so max bounds the writes to out. "1,2," counts as 3 and
    // fails on its empty last part, with the first two values already stored.
    count = static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
    if (count < min || count > max) return false;
    std::string_view rest = text;
    for (int i = 0; i < count; ++i) {
        const size_t comma = rest.find(',');
        if (!ParseFloatPart(rest.substr(0, comma), out[i])) return false;
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    return true;
}

bool ParseEnum(std::type_index type, const std::string& text, int& out) {
    if (ComponentRegistry::Instance().EnumValue(type, text, out)) return true;
    long long v;
    if (!ParseInt(text, v)) return false;
    out = static_cast<int>(v);
    return true;
}

// Quoting makes the difference: a quoted "none" or a quoted empty text is a value.
bool IsNone(const TemplateValue& v) { return !v.quoted && (v.text.empty() || v.text == "none"); }

bool ParsePadding(const std::string& text, Padding& out) {
    std::vector<std::string> parts = SplitList(text);
    if (parts.size() != 4) return false;
    long long v[4];
    // out is assigned only once all four parts have parsed.
    for (size_t i = 0; i < 4; ++i)
        if (!ParseInt(parts[i], v[i])) return false;
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

Asset* LoadAsset(FieldContext& ctx, const std::string& path, AssetType type) {
    AssetStore* store = ctx.assets;
    // The context's own store comes first; with neither it nor a host, the result is null.
    if (store == nullptr && Host::Instance() != nullptr) store = &Host::Instance()->Assets();
    return store ? store->Load(path, type) : nullptr;
}

} // namespace fieldcodec
} // namespace Platform
