#include "core/EntityEventSystem.h"

#include "core/Entity.h"
#include "core/LogPrinter.h"

#include <stdexcept>

namespace Quarvel {

EntityEventSystem::EntityEventSystem() = default;
EntityEventSystem::~EntityEventSystem() { ReleaseQueues(); }

void EntityEventSystem::ReleaseQueues() {
    for (InstanceIdQueue& queue : queues) {
        while (queue.Count() > 0) queue.Dequeue().entity->KivRelease();
        queue.Clear();
    }
}

void EntityEventSystem::AddTypes(TypeRegistry registry) {
    _types.Clear();
    systems_.clear();
    registry_ = std::move(registry);

    // Neighbouring classes mostly carry the same attribute: its set is looked up once for a run.
    const std::type_index* lastAttribute = nullptr;
    ClassSet* lastSet = nullptr;
    for (const ClassInfo* info : registry_.Classes()) {
        if (info->IsAbstract) continue;
        for (const auto& [attribute, value] : info->Attributes) {
            if (lastAttribute == nullptr || *lastAttribute != attribute) {
                lastAttribute = &attribute;
                lastSet = &_types.SetOf(attribute);
            }
            // Only this class's own attributes can have put it into the set already, and then it
            // is the set's last: no lookup is needed.
            if (lastSet->Empty() || lastSet->Items().back() != info) lastSet->AddNew(info);
        }
    }

    const ClassSet& systemClasses = GetTypes<ObjectSystemAttribute>();
    systems_.reserve(systemClasses.Count());
    for (const ClassInfo* info : systemClasses) {
        // Classes registered as systems make theirs without a run-time cast.
        std::unique_ptr<ISystemType> system =
            info->SystemFactory != nullptr ? info->SystemFactory() : info->CreateAs<ISystemType>();
        if (system) systems_.push_back(std::move(system));
    }
    typeSystems.Build(systems_);

    BuildHandlerTables();
}

void EntityEventSystem::BuildHandlerTables() {
    BuildEventTable(GetTypes<EventAttribute>());
    BuildInvokeTable(GetTypes<InvokeAttribute>());
}

const ClassInfo& EntityEventSystem::GetType(std::string_view fullName) const {
    const ClassInfo* info = registry_.Find(fullName);
    if (info == nullptr) throw std::out_of_range("type not registered: " + std::string(fullName));
    return *info;
}

void EntityEventSystem::RegisterSystem(Entity& entity) {
    const OneTypeSystems* one = typeSystems.GetOneTypeSystems(entity.GetEntityType());
    if (one == nullptr) return;
    for (size_t i = 0; i < queues.size(); ++i) {
        if (!one->QueueFlag[i]) continue;
        entity.KivAddRef(); // the queue's own reference, dropped with the id
        queues[i].Enqueue({entity.InstanceId(), &entity});
    }
}

template <class Kind>
void EntityEventSystem::RunNow(Entity& entity) {
    for (ISystemType* system : typeSystems.GetSystems(entity.GetEntityType(), KindOf<Kind>()))
        CatchAndLog([&] { static_cast<Kind*>(system)->Run(entity); });
}

void EntityEventSystem::Destroy(Entity& entity) { RunNow<IDestroySystem>(entity); }
void EntityEventSystem::Deserialize(Entity& entity) { RunNow<IDeserializeSystem>(entity); }

// Serves the ids that are in the queue when the pass begins; each live one goes to the back
// again, so entities added during the pass wait for the next one and disposed ones drop out.
//
// Each entry keeps a reference to the entity it was registered for, so the entity stays in
// memory while its id is queued. The entity is still the live one of that id exactly when its
// InstanceId equals the id: Dispose sets it to 0 and a pooled object taken again gets a new one.
// That is the same answer the root's table gives, without a hash lookup per entity.
template <class Kind>
void EntityEventSystem::RunQueue(InstanceQueueIndex index) {
    InstanceIdQueue& queue = queues[static_cast<size_t>(index)];
    const SystemKind& kind = KindOf<Kind>();
    // Queues mostly hold runs of one class: keep the last class's systems at hand.
    const EntityType* lastType = nullptr;
    TypeSystems::List lastSystems;
    for (size_t n = queue.Count(); n > 0; --n) {
        InstanceIdQueue::Entry entry = queue.Dequeue();
        Entity* entity = entry.entity;
        TypeSystems::List systems;
        if (entity->InstanceId() == entry.id) {
            const EntityType* type = &entity->GetEntityType();
            if (type != lastType) {
                lastType = type;
                lastSystems = typeSystems.GetSystems(*type, kind);
            }
            systems = lastSystems;
        }
        if (systems.empty()) {
            entity->KivRelease();
            continue;
        }
        queue.Enqueue(entry);
        for (ISystemType* system : systems) CatchAndLog([&] { static_cast<Kind*>(system)->Run(*entity); });
    }
}

void EntityEventSystem::Update() { RunQueue<IUpdateSystem>(InstanceQueueIndex::Update); }

void EntityEventSystem::LateUpdate() { RunQueue<ILateUpdateSystem>(InstanceQueueIndex::LateUpdate); }

void EntityEventSystem::Load() { RunQueue<ILoadSystem>(InstanceQueueIndex::Load); }

void EntityEventSystem::Dispose() {
    ReleaseQueues();
    ClearHandlerTables();
    Entity::CollectGarbage();
}

void EntityEventSystem::WarnAwakeNotFound(const Entity& entity, const SystemKind& kind) const {
#ifndef NDEBUG
    const OneTypeSystems* one = typeSystems.GetOneTypeSystems(entity.GetEntityType());
    if (one == nullptr || !typeSystems.HasOtherAwake(*one, kind)) return;
    LogPrinter::Warning("no awake system of " + entity.GetEntityType().FullName + " takes the arguments of " +
                        kind.Name + "; the class has awake systems of other arguments");
#else
    (void)entity;
    (void)kind;
#endif
}

} // namespace Quarvel
