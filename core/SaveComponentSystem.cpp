/*
 * Fills save slots in one of two ways: CreateSave makes a new Save child, Load attaches one that
 * was already read. AddMissingRootEntities then completes either kind with the root entities the
 * scene lacks. It has to follow Load, since Load refuses a save whose root entities have a class
 * already present in the scene.
 */
#include "core/SaveComponent.h"

#include "core/DBComponent.h"
#include "core/RoleComponent.h"
#include "core/SettingComponent.h"
#include "core/TimeCycleComponent.h"

#include <stdexcept>
#include <unordered_set>

namespace Quarvel {

Save* SaveComponentSystem::CreateSave(SaveComponent& self, int32_t index) {
    if (self.saveFiles.contains(index)) throw std::logic_error("save slot " + std::to_string(index) + " exists already");
    Save* save = self.AddChild<Save>(static_cast<int>(index));
    self.saveFiles[index] = Ref<Save>(save);
    return save;
}

namespace {
// Everything Load would trip over, found before anything changes.
void CheckAttachable(const SaveComponent& self, const Save& save) {
    Entity* scene = self.Domain();
    if (scene == nullptr) throw std::logic_error("the save component is not in a scene");
    if (self.saveFiles.contains(save.index))
        throw std::logic_error("save slot " + std::to_string(save.index) + " is loaded already");
    // A free slot is not enough: the Id must also be unused among this component's children.
    if (const ChildMap* children = self.ChildrenOrNull(); children != nullptr && children->Contains(save.Id))
        throw std::logic_error("a save with Id " + std::to_string(save.Id) + " is loaded already");
    // Catches two entities of one class within the save, which the scene lookup cannot see because
    // nothing has been attached yet.
    std::unordered_set<const EntityType*> classes;
    for (const Entity* e : save.entities) {
        const EntityType& type = e->GetEntityType();
        // Two of a class in the file is the file's fault; one already in the scene is the caller's.
        if (!classes.insert(&type).second) throw SaveFormatError("the save holds two root entities " + type.FullName);
        if (scene->GetComponent(type) != nullptr)
            throw std::logic_error("the save's root entity " + type.FullName + " is already in the root scene");
    }
}
} // namespace

void SaveComponentSystem::Load(SaveComponent& self, Save& save) {
    CheckAttachable(self, save);
    Ref<Save> keep(save);
    self.AddChild(save);
    // Entered before the root entities are attached, so the save can be found by its slot while
    // they join the scene.
    self.saveFiles[save.index] = keep;
    Entity* scene = self.Domain();
    for (Entity* e : save.entities) scene->AddComponent(*e);
}

Save* SaveComponentSystem::Get(const SaveComponent& self, int32_t index) {
    auto it = self.saveFiles.find(index);
    return it == self.saveFiles.end() ? nullptr : it->second.get();
}

namespace {
template <class T>
int AddIfMissing(Entity& scene, Save& save) {
    // A component already in the scene is neither replaced nor entered into the save, so repeating
    // the call adds nothing.
    if (scene.GetComponent<T>() != nullptr) return 0;
    SaveSystem::AddEntity(save, *scene.AddComponent<T>());
    return 1;
}
} // namespace

int SaveComponentSystem::AddMissingRootEntities(SaveComponent& self, Save& save) {
    Entity* scene = self.Domain();
    if (scene == nullptr) throw std::logic_error("the save component is not in a scene");
    int added = AddIfMissing<DBComponent>(*scene, save);
    added += AddIfMissing<RoleComponent>(*scene, save);
    added += AddIfMissing<TimeCycleComponent>(*scene, save);
    added += AddIfMissing<SettingComponent>(*scene, save);
    return added;
}

void SaveComponentSystem::SaveComponentDestroySystem::Destroy(SaveComponent& self) {
    // The map's Refs keep each Save object valid through the loop, so clearing comes last.
    for (auto& [index, save] : self.saveFiles)
        if (save) save->Dispose(); // one disposed with the tree already stays as it is
    self.saveFiles.clear();
}

} // namespace Quarvel
