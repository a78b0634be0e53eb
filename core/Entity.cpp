#include "core/Entity.h"

#include "core/IdGenerator.h"
#include "core/LogPrinter.h"
#include "core/Root.h"

#include <algorithm>
#include <vector>

namespace Quarvel {

namespace {

uint32_t g_typeIds = 0;

// Entities whose last Ref went, freed by CollectGarbage. Never destroyed, so that entities
// released during static destruction still find it.
std::vector<Entity*>& Garbage() {
    static auto* list = new std::vector<Entity*>();
    return *list;
}

// Walks the member map held in `field`, re-reading the field each step: a member's systems may
// empty the map (it then goes back to the pool) or add members (appended, so reached too).
template <class Map, class F>
void WalkMembers(Map* const& field, F&& visit) {
    Map* map = field;
    if (map == nullptr) return;
    map->Freeze();
    for (size_t i = 0; field == map && i < map->SlotCount(); ++i)
        if (Entity* member = map->SlotValue(i)) visit(*member);
    map->Thaw();
}

[[noreturn]] void ThrowChildIdTaken(const Entity& child) {
    throw std::runtime_error("child id already present: " + std::to_string(child.Id) + " " +
                             child.GetEntityType().Name);
}

template <class Map>
void ReturnMap(Map*& field) {
    Map* map = field;
    field = nullptr;
    map->Clear();
    PoolRecycle(map);
}

} // namespace

uint32_t EntityType::NextTypeId() { return g_typeIds++; }
uint32_t EntityType::Count() { return g_typeIds; }

Entity::~Entity() {
    if (collectQueued_) {
        auto& garbage = Garbage();
        std::replace(garbage.begin(), garbage.end(), this, static_cast<Entity*>(nullptr));
    }
    // Only reached without Dispose when a tree is dropped whole (or at quit): never leave a
    // dangling entry in the root's table or a dangling parent in a member that lives on.
    if (HasStatus(EntityStatus::IsRegister) && instanceId_ != 0) {
        if (Root* root = Root::Instance()) root->Remove(instanceId_);
    }
    auto orphan = [this](Entity& member) {
        if (member.parent == this) member.parent = nullptr;
    };
    if (components != nullptr) for (Entity* member : *components) orphan(*member);
    if (children != nullptr) for (Entity* member : *children) orphan(*member);
    delete components;
    delete children;
    delete componentsDB;
    delete childrenDB;
}

void Entity::OnLastRef() noexcept {
    if (poolHeld_ || collectQueued_) return;
    collectQueued_ = true;
    Garbage().push_back(this);
}

size_t Entity::CollectGarbage() {
    auto& garbage = Garbage();
    size_t freed = 0;
    // Freeing one may release the last Ref of others; they are appended and freed in this call.
    while (!garbage.empty()) {
        Entity* e = garbage.back();
        garbage.pop_back();
        if (e == nullptr) continue;
        e->collectQueued_ = false;
        // A Ref taken again since, or back in the object pool: not garbage after all.
        if (e->refCount_ != 0 || e->poolHeld_) continue;
        if (!e->IsDisposed()) {
            // Let go without Dispose (a tree dropped whole): its members must not stay
            // registered and updating against freed memory.
            DisposeDropped(*e);
            if (e->refCount_ != 0 || e->poolHeld_) continue;
        }
        delete e;
        ++freed;
    }
    return freed;
}

void Entity::DisposeDropped(Entity& e) {
    // Held while disposing, so the Refs its walk takes and drops cannot queue it again.
    ++e.refCount_;
    try {
        e.Dispose();
    } catch (...) {
        LogPrinter::Error(std::current_exception());
    }
    --e.refCount_;
}

size_t Entity::PendingGarbage() {
    const auto& garbage = Garbage();
    return static_cast<size_t>(std::count_if(garbage.begin(), garbage.end(), [](Entity* e) { return e != nullptr; }));
}

void Entity::MarkCreated(Entity& e, bool fromPool) {
    e.poolHeld_ = false;
    e.SetFlag(EntityStatus::IsFromPool, fromPool);
    e.SetFlag(EntityStatus::IsCreated, true);
    e.SetFlag(EntityStatus::IsNew, true);
}

int64_t Entity::NewId() { return IdGenerator::Require().GenerateId(); }

int64_t Entity::NewInstanceId() { return IdGenerator::Require().GenerateInstanceId(); }

ComponentMap& Entity::Components() {
    if (components == nullptr) components = PoolFetch<ComponentMap>();
    return *components;
}

ChildMap& Entity::Children() {
    if (children == nullptr) children = PoolFetch<ChildMap>();
    return *children;
}

void Entity::SetIsRegister(bool value) {
    if (IsRegister() == value) return;
    if (value) {
        if (Root* root = Root::Instance()) root->Add(*this);
        SetFlag(EntityStatus::IsRegister, true);
        if (EntityEventSystem* events = EntityEventSystem::Instance()) events->RegisterSystem(*this);
    } else {
        SetFlag(EntityStatus::IsRegister, false);
        if (Root* root = Root::Instance()) root->Remove(instanceId_);
    }
}

// ---- adding and getting

void Entity::ThrowIfHasComponent(const EntityType& type) const {
    if (components != nullptr && components->Contains(type.TypeId))
        throw std::runtime_error("entity already has component: " + type.FullName);
}

Entity* Entity::AddComponent(const EntityType& type, bool isFromPool) {
    if (type.NewObject == nullptr) throw std::invalid_argument("cannot create abstract entity class: " + type.FullName);
    ThrowIfHasComponent(type);
    Ref<Entity> component(type.NewObject(isFromPool));
    MarkCreated(*component, isFromPool);
    component->Id = Id;
    component->SetComponentParent(this);
    RunAwake(*component);
    return component.get();
}

Entity* Entity::AddComponent(Entity& component) {
    ThrowIfHasComponent(component.GetEntityType());
    component.SetComponentParent(this);
    return &component;
}

Entity* Entity::AddChild(Entity& entity) {
    entity.SetParent(this);
    return &entity;
}

Entity* Entity::GetComponent(const EntityType& type) const {
    return components == nullptr ? nullptr : components->Find(type.TypeId);
}

// ---- attaching

void Entity::CheckNewParent(const Entity* value) const {
    const EntityType& type = GetEntityType();
    if (value == nullptr) throw std::runtime_error("cant set parent null: " + type.Name);
    if (value == this) throw std::runtime_error("cant set parent self: " + type.Name);
    if (value->domain == nullptr)
        throw std::runtime_error("cant set parent because parent domain is null: " + type.Name + " " +
                                 value->GetEntityType().Name);
}

// Leaves the current parent from whichever map holds this entity.
void Entity::LeaveParent() {
    if (parent == nullptr || parent == this) return;
    if (HasStatus(EntityStatus::IsComponent)) parent->RemoveFromComponents(*this);
    else parent->RemoveFromChildren(*this);
}

void Entity::SetParent(Entity* value) {
    CheckNewParent(value);
    if (parent == value) return;
    Ref<Entity> keep(this); // leaving the old parent may drop the last Ref for a moment
    if (parent == nullptr) {
        // Nothing to leave: the add itself refuses a taken Id before anything changes.
        if (!value->Children().Add(Id, *this)) ThrowChildIdTaken(*this);
    } else {
        // Refuse a taken Id before leaving the old parent.
        if (value->children != nullptr && value->children->Contains(Id)) ThrowChildIdTaken(*this);
        LeaveParent();
        value->Children().Add(Id, *this);
    }
    parent = value;
    SetFlag(EntityStatus::IsComponent, false);
    if (GetEntityType().SerializeToEntity) {
        if (value->childrenDB == nullptr) value->childrenDB = PoolFetch<EntitySet>();
        value->childrenDB->Add(*this);
    }
    SetDomain(value->domain);
}

void Entity::SetComponentParent(Entity* value) {
    CheckNewParent(value);
    if (parent == value) return;
    const EntityType& type = GetEntityType();
    value->ThrowIfHasComponent(type);
    Ref<Entity> keep(this);
    LeaveParent();
    parent = value;
    SetFlag(EntityStatus::IsComponent, true);
    value->Components().Add(type.TypeId, *this);
    if (type.SerializeToEntity) {
        if (value->componentsDB == nullptr) value->componentsDB = PoolFetch<EntitySet>();
        value->componentsDB->Add(*this);
    }
    SetDomain(value->domain);
}

void Entity::SetDomain(Entity* value) {
    if (value == nullptr) throw std::runtime_error("domain cant set null: " + GetEntityType().Name);
    if (domain == value) return;
    Entity* before = domain;
    domain = value;
    if (before == nullptr) {
        instanceId_ = NewInstanceId();
        SetIsRegister(true);
        AttachSavedMembers();
    }
    WalkMembers(children, [this](Entity& child) { child.SetDomain(domain); });
    WalkMembers(components, [this](Entity& component) { component.SetDomain(domain); });
    if (!IsCreated()) {
        SetIsCreated(true);
        if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Deserialize(*this);
    }
}

// First attachment of a loaded entity: rebuild the member maps from the saved sets.
void Entity::AttachSavedMembers() {
    WalkMembers(componentsDB, [this](Entity& component) {
        const EntityType& type = component.GetEntityType();
        if (!Components().Add(type.TypeId, component))
            throw std::runtime_error("entity already has component: " + type.FullName);
        component.SetFlag(EntityStatus::IsComponent, true);
        component.parent = this;
    });
    WalkMembers(childrenDB, [this](Entity& child) {
        if (!Children().Add(child.Id, child)) ThrowChildIdTaken(child);
        child.SetFlag(EntityStatus::IsComponent, false);
        child.parent = this;
    });
}

// ---- removing

void Entity::RemoveFromChildren(Entity& entity) {
    if (children == nullptr) return;
    children->Remove(entity.Id, &entity);
    if (children->Empty()) ReturnMap(children);
    if (entity.GetEntityType().SerializeToEntity && childrenDB != nullptr) {
        childrenDB->Remove(entity);
        if (childrenDB->Empty() && IsNew()) ReturnMap(childrenDB);
    }
}

void Entity::RemoveFromComponents(Entity& entity) {
    if (components == nullptr) return;
    components->Remove(entity.GetEntityType().TypeId, &entity);
    if (components->Empty()) ReturnMap(components);
    if (entity.GetEntityType().SerializeToEntity && componentsDB != nullptr) {
        componentsDB->Remove(entity);
        if (componentsDB->Empty() && IsNew()) ReturnMap(componentsDB);
    }
}

void Entity::RemoveComponentOfType(const EntityType& type) {
    if (IsDisposed() || components == nullptr) return;
    Entity* component = components->Find(type.TypeId);
    if (component == nullptr) return;
    Ref<Entity> keep(component);
    RemoveFromComponents(*component);
    component->Dispose();
}

void Entity::RemoveComponent(Entity& component) {
    if (IsDisposed() || components == nullptr) return;
    if (components->Find(component.GetEntityType().TypeId) != &component) return;
    Ref<Entity> keep(component);
    RemoveFromComponents(component);
    component.Dispose();
}

// ---- disposing

void Entity::DisposeComponents() {
    if (components == nullptr) return;
    WalkMembers(components, [](Entity& component) { component.Dispose(); });
    if (components != nullptr) ReturnMap(components);
    if (componentsDB != nullptr) {
        componentsDB->Clear();
        if (IsNew()) ReturnMap(componentsDB);
    }
}

void Entity::DisposeChildren() {
    if (children == nullptr) return;
    WalkMembers(children, [](Entity& child) { child.Dispose(); });
    if (children != nullptr) ReturnMap(children);
    if (childrenDB != nullptr) {
        childrenDB->Clear();
        if (IsNew()) ReturnMap(childrenDB);
    }
}

void Entity::Dispose() {
    if (instanceId_ == 0) return;
    SetIsRegister(false);
    instanceId_ = 0;
    DisposeComponents();
    DisposeChildren();
    if (GetEntityType().HasDestroy) {
        if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Destroy(*this);
    }
    domain = nullptr;
    if (parent != nullptr && !parent->IsDisposed()) {
        if (HasStatus(EntityStatus::IsComponent)) parent->RemoveComponent(*this);
        else parent->RemoveFromChildren(*this);
    }
    parent = nullptr;
    if (HasStatus(EntityStatus::IsFromPool) && GetEntityType().ReturnToPool(*this)) poolHeld_ = true;
    _status = EntityStatus::None;
}

} // namespace Quarvel
