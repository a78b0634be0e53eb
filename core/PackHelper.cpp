#include "core/PackHelper.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace Quarvel {

namespace {
struct Registry {
    std::vector<std::unique_ptr<SaveClass>> owned;
    std::vector<const SaveClass*> all;
    std::unordered_map<int, const SaveClass*> byTag;
    std::unordered_map<const EntityType*, const SaveClass*> byType;
};
Registry& R() {
    static Registry registry;
    return registry;
}
} // namespace

void EntityFormatter::Add(const SaveClass& cls) {
    Registry& r = R();
    if (r.byType.contains(cls.Type)) return; // already registered
    if (auto it = r.byTag.find(cls.Tag); it != r.byTag.end())
        throw std::logic_error("save tag " + std::to_string(cls.Tag) + " is claimed by both " +
                               it->second->Type->FullName + " and " + cls.Type->FullName);
    auto owned = std::make_unique<SaveClass>(cls);
    r.byTag[cls.Tag] = owned.get();
    r.byType[cls.Type] = owned.get();
    r.all.push_back(owned.get());
    r.owned.push_back(std::move(owned));
}

const SaveClass* EntityFormatter::ByTag(int tag) {
    auto it = R().byTag.find(tag);
    return it == R().byTag.end() ? nullptr : it->second;
}

const SaveClass* EntityFormatter::ByType(const EntityType& type) {
    auto it = R().byType.find(&type);
    return it == R().byType.end() ? nullptr : it->second;
}

const std::vector<const SaveClass*>& EntityFormatter::All() { return R().all; }

void EntityFormatter::Serialize(SaveWriter& w, const Entity* value) {
    if (value == nullptr) return w.WriteNullTag();
    const SaveClass* cls = ByType(value->GetEntityType());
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

void SaveObject::CheckSavedMembers(const Entity& e, size_t at) {
    auto fail = [&](const std::string& why) {
        throw SaveFormatError("at byte " + std::to_string(at) + ": " + e.GetEntityType().FullName + " " + why);
    };
    if (e.componentsDB != nullptr && e.componentsDB->Count() > 1) {
        std::unordered_set<const EntityType*> seen;
        for (const Entity* c : *e.componentsDB)
            if (!seen.insert(&c->GetEntityType()).second) fail("saves two components of class " + c->GetEntityType().FullName);
    }
    if (e.childrenDB != nullptr && e.childrenDB->Count() > 1) {
        std::unordered_set<int64_t> seen;
        for (const Entity* c : *e.childrenDB)
            if (!seen.insert(c->Id).second) fail("saves two children with Id " + std::to_string(c->Id));
    }
}

} // namespace Quarvel
