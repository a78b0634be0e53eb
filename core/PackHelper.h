#pragma once
// Entities in the save file: the tag registry, entity references, the saved sets, and the
// whole-object entry points PackHelper::Serialize / Deserialize.
#include "core/EntityCore.h"
#include "core/Ref.h"
#include "core/SaveFormat.h"
#include "core/SaveMembers.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quarvel {

// One saved entity class as the format sees it.
struct SaveClass {
    int Tag = 0;
    const EntityType* Type = nullptr;
    int MemberCount = 0;
    std::string_view MemberList;
    std::vector<std::string> MemberWires; // the wire type of each member, in list order
    void (*WriteObject)(SaveWriter&, const Entity&) = nullptr; // member count, then the members
    Ref<Entity> (*ReadObject)(SaveReader&) = nullptr;          // null for a null object
    void (*DumpObject)(SaveReader&, SaveDumper&, std::string_view name) = nullptr;
};

// The classes an entity reference can name, by tag and by exact class. Registration is
// idempotent; a tag claimed by two classes is refused.
class EntityFormatter {
public:
    template <class T>
    static void Register();

    static const SaveClass* ByTag(int tag);
    static const SaveClass* ByType(const EntityType& type);
    // By the class's full name ("Quarvel.WorldComponent").
    static const SaveClass* ByName(std::string_view fullName);
    // Every registered class in order of registration.
    static const std::vector<const SaveClass*>& All();

    // The entity reference: null marker, or tag and object. A class without a tag fails.
    static void Serialize(SaveWriter& w, const Entity* value);
    static Ref<Entity> Deserialize(SaveReader& r);
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name);

private:
    static void Add(const SaveClass& cls);
};

// The per-class functions behind a SaveClass.
namespace SaveObject {
// A record read from the file must be attachable: no two saved components of one class and no
// two saved children with one Id (the tree would refuse them half-way through a load).
void CheckSavedMembers(const Entity& e, size_t at);

template <class T>
void Write(SaveWriter& w, const T& obj) {
    SaveWriteMembers(w, obj);
}

template <class T>
Ref<T> Read(SaveReader& r) {
    size_t at = r.Position();
    int count = SaveReadMemberCount(r, T::StaticType().FullName, SaveMemberCount<T>);
    if (count < 0) return nullptr;
    // Constructed, not created: no awake system runs and the status stays None until attached.
    Ref<T> obj(static_cast<T*>(T::StaticType().NewObject(false)));
    SaveReadMembers(r, *obj, count);
    CheckSavedMembers(*obj, at);
    r.NoteEntityId(obj->Id);
    return obj;
}

template <class T>
void Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
    int count = SaveReadMemberCount(r, T::StaticType().FullName, SaveMemberCount<T>);
    if (count < 0) return d.Line(name, "null");
    d.NoteObject(T::SaveTag);
    std::string header = T::StaticType().Name + " (tag " + std::to_string(T::SaveTag) + ")";
    if (count < SaveMemberCount<T>)
        header += ", " + std::to_string(count) + " of " + std::to_string(SaveMemberCount<T>) + " members";
    d.Open(name, header);
    SaveDumpMembers<T>(r, d, count, T::StaticType().Name);
    d.Close();
}
} // namespace SaveObject

template <class T>
void EntityFormatter::Register() {
    static_assert(std::is_base_of_v<Entity, T> && !std::is_abstract_v<T>, "saved classes are concrete entities");
    static_assert(SaveDeclared<T>, "declare the saved members with KIV_SAVED(tag, ...)");
    static_assert(SaveDeclarationValid<T>(), "a saved class needs a tag from 1 to 65535 and fewer than 250 members");
    SaveClass cls;
    cls.Tag = T::SaveTag;
    cls.Type = &T::StaticType();
    cls.MemberCount = SaveMemberCount<T>;
    cls.MemberList = T::SaveMemberList();
    cls.MemberWires = SaveMemberWireNames<T>();
    cls.WriteObject = [](SaveWriter& w, const Entity& e) { SaveObject::Write<T>(w, static_cast<const T&>(e)); };
    cls.ReadObject = [](SaveReader& r) -> Ref<Entity> { return SaveObject::Read<T>(r); };
    cls.DumpObject = &SaveObject::Dump<T>;
    Add(cls);
}

// Registers a folder's saved classes; the list is checked at compile time for tag 0 and for a
// tag used twice.
template <class... Ts>
void RegisterSaveClasses() {
    static_assert(SaveTagsUnique<Ts...>(), "two saved classes share a tag, or a tag is 0");
    (EntityFormatter::Register<Ts>(), ...);
}

// ---- codecs of entity-valued members

// A set of entities: each element an entity reference. Null in the file reads as empty here.
template <>
struct SaveCodec<EntitySet> {
    static constexpr size_t MinBytes = 4;
    static void Write(SaveWriter& w, const EntitySet& set) {
        w.WriteCollectionHeader(set.Count());
        for (const Entity* e : set) EntityFormatter::Serialize(w, e);
    }
    static void Read(SaveReader& r, EntitySet& set) {
        set.Clear();
        ReadElements(r, set, r.ReadCollectionHeader(1, "entity set"));
    }
    static void Zero(EntitySet& set) { set.Clear(); }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name);
    static std::string WireName() { return "entity set"; }
    // A null element means nothing and is dropped.
    static void ReadElements(SaveReader& r, EntitySet& set, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (Ref<Entity> e = EntityFormatter::Deserialize(r)) set.Add(*e);
    }
};

// componentsDB and childrenDB: null until the first member; the entity owns the set.
template <>
struct SaveCodec<EntitySet*> {
    static constexpr size_t MinBytes = 4;
    static void Write(SaveWriter& w, const EntitySet* set) {
        if (set == nullptr) return w.WriteNullCollectionHeader();
        SaveCodec<EntitySet>::Write(w, *set);
    }
    static void Read(SaveReader& r, EntitySet*& set) {
        int32_t count = r.ReadCollectionHeader(1, "entity set");
        if (count < 0) return Zero(set);
        if (set == nullptr) set = new EntitySet();
        else set->Clear();
        SaveCodec<EntitySet>::ReadElements(r, *set, count);
    }
    static void Zero(EntitySet*& set) {
        delete set;
        set = nullptr;
    }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name) { SaveCodec<EntitySet>::Dump(r, d, name); }
    static std::string WireName() { return "entity set"; }
};

// A member declared as Entity is an entity reference (with its tag); a member declared as a saved
// class is that class's object, without a tag.
template <class T>
struct SaveCodec<Ref<T>> {
    static_assert(std::is_same_v<T, Entity> || SaveDeclared<T>, "an entity member is Ref<Entity> or a saved class");
    static constexpr size_t MinBytes = 1;
    static void Write(SaveWriter& w, const Ref<T>& v) {
        if constexpr (std::is_same_v<T, Entity>) {
            EntityFormatter::Serialize(w, v.get());
        } else {
            if (!v) return w.WriteNullObjectHeader();
            SaveObject::Write<T>(w, *v);
        }
    }
    static void Read(SaveReader& r, Ref<T>& v) {
        if constexpr (std::is_same_v<T, Entity>) v = EntityFormatter::Deserialize(r);
        else v = SaveObject::Read<T>(r);
    }
    static void Zero(Ref<T>& v) { v = nullptr; }
    static void Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
        if constexpr (std::is_same_v<T, Entity>) EntityFormatter::Dump(r, d, name);
        else SaveObject::Dump<T>(r, d, name);
    }
    static std::string WireName() {
        if constexpr (std::is_same_v<T, Entity>) return "entity";
        else return T::StaticType().Name + " object";
    }
};

// What the dump tool shows of a file: the tree as far as it reads, and where and why it stopped.
struct SaveDumpResult {
    std::string text;
    bool complete = true;
    std::string error;
    size_t bytesRead = 0;
    size_t bytesTotal = 0;
    size_t objects = 0; // objects read, of this many classes
    size_t classes = 0;
};

class PackHelper {
public:
    // The encoding of `obj` (for Save: the whole save file). Fails with SaveFormatError, and
    // produces nothing, when an entity in the tree has a class without a tag.
    template <SaveDeclared T>
    static std::vector<uint8_t> Serialize(const T& obj) {
        SaveWriter w;
        SaveObject::Write<T>(w, obj);
        return w.Take();
    }

    // The same into `out`, whose capacity is reused.
    template <SaveDeclared T>
    static void SerializeInto(const T& obj, std::vector<uint8_t>& out) {
        SaveWriter w(std::move(out));
        try {
            SaveObject::Write<T>(w, obj);
        } catch (...) {
            out = w.Take();
            out.clear();
            throw;
        }
        out = w.Take();
    }

    // One T read from the start of `bytes`, every object newly constructed; null when the file
    // holds a null object. `maxEntityId` receives the largest entity Id read, `entityIds` (when
    // given) every entity Id read.
    template <SaveDeclared T>
    static Ref<T> Deserialize(std::span<const uint8_t> bytes, int64_t* maxEntityId = nullptr,
                              std::vector<int64_t>* entityIds = nullptr) {
        SaveReader r(bytes);
        r.CollectEntityIds(entityIds);
        Ref<T> obj = SaveObject::Read<T>(r);
        if (maxEntityId != nullptr) *maxEntityId = r.MaxEntityId();
        return obj;
    }

    template <SaveDeclared T>
    static SaveDumpResult Dump(std::span<const uint8_t> bytes) {
        return DumpWith(bytes, [](SaveReader& r, SaveDumper& d) { SaveObject::Dump<T>(r, d, "file"); });
    }

private:
    template <class F>
    static SaveDumpResult DumpWith(std::span<const uint8_t> bytes, F&& body) {
        SaveReader r(bytes);
        SaveDumper d;
        SaveDumpResult result;
        result.bytesTotal = bytes.size();
        try {
            body(r, d);
        } catch (const SaveFormatError& e) {
            result.complete = false;
            result.error = e.what();
        }
        result.text = d.Text();
        result.bytesRead = r.Position();
        result.objects = d.Objects();
        result.classes = d.Classes();
        return result;
    }
};

} // namespace Quarvel
