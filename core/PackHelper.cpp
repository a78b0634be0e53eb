/*
 * Maps saved entity classes to their tags, and writes, reads and dumps entity references through
 * that map. Add fills one shared registry; Serialize then finds a class by the entity's type,
 * while Deserialize and Dump find it by the tag they read, and each hands the body to that class's
 * own function. Those functions can come back here for nested entities. A class must be registered
 * before a save or load meets it.
 */
#include "core/PackHelper.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Quarvel {

namespace {
struct Registry {
    // Held by pointer so that a SaveClass keeps its address when this vector grows; the other
    // three containers point into these objects.
    std::vector<std::unique_ptr<SaveClass>> owned;
    std::vector<const SaveClass*> all;
    std::unordered_map<int, const SaveClass*> byTag;
    // By the class's dense TypeId: every entity written looks its class up here.
    std::vector<const SaveClass*> byTypeId;
};
Registry& R() {
    static Registry registry;
    return registry;
}
} // namespace

void EntityFormatter::Add(const SaveClass& cls) {
    Registry& r = R();
    // Tested before the tag, since a class registered a second time would otherwise collide with
    // its own entry.
    if (ByType(*cls.Type) != nullptr) return; // already registered
    if (auto it = r.byTag.find(cls.Tag); it != r.byTag.end())
        throw std::logic_error("save tag " + std::to_string(cls.Tag) + " is claimed by both " +
                               it->second->Type->FullName + " and " + cls.Type->FullName);
    auto owned = std::make_unique<SaveClass>(cls);
    r.byTag[cls.Tag] = owned.get();
    // Gaps are filled with null, which ByType returns as not registered. With 5 slots and TypeId 7
    // the table grows to 8, and slots 5 and 6 stay null.
    if (r.byTypeId.size() <= cls.Type->TypeId) r.byTypeId.resize(cls.Type->TypeId + 1, nullptr);
    r.byTypeId[cls.Type->TypeId] = owned.get();
    r.all.push_back(owned.get());
    r.owned.push_back(std::move(owned));
}

const SaveClass* EntityFormatter::ByTag(int tag) {
    const Registry& r = R();
    auto it = r.byTag.find(tag);
    return it == r.byTag.end() ? nullptr : it->second;
}

const SaveClass* EntityFormatter::ByType(const EntityType& type) {
    const std::vector<const SaveClass*>& byTypeId = R().byTypeId;
    return type.TypeId < byTypeId.size() ? byTypeId[type.TypeId] : nullptr;
}

const SaveClass* EntityFormatter::ByName(std::string_view fullName) {
    for (const SaveClass* cls : R().all)
        if (cls->Type->FullName == fullName) return cls;
    return nullptr;
}

const std::vector<const SaveClass*>& EntityFormatter::All() { return R().all; }

void EntityFormatter::Serialize(SaveWriter& w, const Entity* value) {
    if (value == nullptr) return w.WriteNullTag();
    const SaveClass* cls = ByType(value->GetEntityType());
    // Checked before the tag goes out, so a class without one throws with nothing of this
    // reference written.
    if (cls == nullptr)
        throw SaveFormatError(value->GetEntityType().FullName + " has no save tag: it cannot be written as Entity");
    w.WriteTag(cls->Tag);
    w.EnterEntity();
    cls->WriteObject(w, *value);
    w.LeaveEntity();
}

namespace {
const SaveClass& ClassOfTag(SaveReader& r, int tag) {
    const SaveClass* cls = EntityFormatter::ByTag(tag);
    if (cls == nullptr)
        r.Fail(tag == 0 ? std::string("tag 0 of Entity is not a class") : "unknown tag " + std::to_string(tag) + " of Entity");
    return *cls;
}
} // namespace

Ref<Entity> EntityFormatter::Deserialize(SaveReader& r) {
    int tag = r.ReadTag();
    // A negative tag is the null marker and has no body after it, so the class lookup and the
    // entity bracket are skipped.
    if (tag < 0) return nullptr;
    const SaveClass& cls = ClassOfTag(r, tag);
    r.EnterEntity();
    Ref<Entity> e = cls.ReadObject(r);
    r.LeaveEntity();
    return e;
}

void EntityFormatter::Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
    int tag = r.ReadTag();
    if (tag < 0) return d.Line(name, "null");
    const SaveClass& cls = ClassOfTag(r, tag);
    r.EnterEntity();
    cls.DumpObject(r, d, name);
    r.LeaveEntity();
}

void SaveCodec<EntitySet>::Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
    int32_t count = r.ReadCollectionHeader(1, "entity set");
    if (count < 0) return d.Line(name, "null");
    if (count == 0) return d.Line(name, "empty");
    d.Open(name, std::to_string(count) + (count == 1 ? " entity" : " entities"));
    for (int32_t i = 0; i < count; ++i) EntityFormatter::Dump(r, d, SaveIndexText(i));
    d.Close();
}

namespace {
// The first member of `set` whose key repeats an earlier member's, or null. Saved sets are
// mostly small, and those are scanned in place without allocating.
template <class KeyOf>
const Entity* FirstRepeat(const EntitySet& set, KeyOf keyOf) {
    using Key = decltype(keyOf(std::declval<const Entity&>()));
    constexpr size_t InPlace = 32;
    if (set.Count() <= InPlace) {
        std::array<Key, InPlace> seen{};
        size_t n = 0;
        for (const Entity* e : set) {
            const Key key = keyOf(*e);
            // Only the n filled slots are searched. The rest hold zero keys, which would make a
            // first child with Id 0 look like a repeat. For Ids 5, 9, 5 the third member is
            // returned, because 5 is already in slot 0.
            if (std::find(seen.begin(), seen.begin() + n, key) != seen.begin() + n) return e;
            seen[n++] = key;
        }
        return nullptr;
    }
    std::unordered_set<Key> seen;
    seen.reserve(set.Count());
    for (const Entity* e : set)
        if (!seen.insert(keyOf(*e)).second) return e;
    return nullptr;
}
} // namespace

// `at` is the position where the record began, taken by Read before the member count, so the error
// points at the start of the object and not at its end.
void SaveObject::CheckSavedMembers(const Entity& e, size_t at) {
    auto fail = [&](const std::string& why) { SaveReader::FailAt(at, e.GetEntityType().FullName + " " + why); };
    // Classes are compared by the address of their EntityType, which costs no name comparison.
    if (e.componentsDB != nullptr)
        if (const Entity* c = FirstRepeat(*e.componentsDB, [](const Entity& m) { return &m.GetEntityType(); }))
            fail("saves two components of class " + c->GetEntityType().FullName);
    if (e.childrenDB != nullptr)
        if (const Entity* c = FirstRepeat(*e.childrenDB, [](const Entity& m) { return m.Id; }))
            fail("saves two children with Id " + std::to_string(c->Id));
}

} // namespace Quarvel
