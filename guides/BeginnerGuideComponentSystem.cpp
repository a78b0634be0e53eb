/*
 * Holds the player's beginner guides as child entities and indexes them by row id in childDict. A
 * new component makes one guide for each table row, while a loaded one rebuilds the index from the
 * children in the save. Lookups and IsRunning go through the index alone, so a guide missing from
 * it is not seen by them.
 */
#include "guides/BeginnerGuideComponent.h"

#include "blocks/items/ItemHelper.h"
#include "cars/SavedChildren.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

BeginnerGuide* BeginnerGuideComponentSystem::Get(const BeginnerGuideComponent& self, int32_t configId) {
    const Ref<BeginnerGuide>* guide = self.childDict.Find(configId);
    return guide != nullptr ? guide->get() : nullptr;
}

bool BeginnerGuideComponentSystem::IsRunning(const BeginnerGuideComponent& self) {
    // One running guide is enough, so the search ends at the first; an empty index gives false.
    for (const auto& [id, guide] : self.childDict)
        if (BeginnerGuideSystem::IsRunning(*guide)) return true;
    return false;
}

void BeginnerGuideComponentSystem::BeginnerGuideComponentAwakeSystem::Awake(BeginnerGuideComponent& self) {
    self.childDict.clear();
    for (const DocBeginnerGuide& row : ItemHelper::LoadedTables().TbBeginnerGuide.DataList()) {
        // The row id reaches the guide's awake system as its configId, which the guide uses to
        // find its row and build its steps.
        auto* guide = self.AddChild<BeginnerGuide>(row.Id);
        self.childDict.insert_or_assign(row.Id, Ref<BeginnerGuide>(*guide));
    }
}

void BeginnerGuideComponentSystem::BeginnerGuideComponentDeserializeSystem::Deserialize(BeginnerGuideComponent& self) {
    // Guide rows added after the save make no guide for it; a guide whose row is gone is dropped.
    auto saved = SavedChildren::ByConfigId<BeginnerGuide>(self, "BeginnerGuideComponent", "guide");
    self.childDict.clear();
    for (auto& [id, guide] : saved) {
        if (guide->DocData() == nullptr) {
            LogPrinter::Warning("BeginnerGuideComponent: the saved guide " + std::to_string(id) +
                                " has no row in TbBeginnerGuide any more; it is dropped");
            // Leaving the guide out of childDict would not be enough: the entity would remain a
            // child of this component.
            guide->Dispose();
            continue;
        }
        self.childDict.insert_or_assign(id, guide);
    }
}

void BeginnerGuideComponentSystem::BeginnerGuideComponentDestroySystem::Destroy(BeginnerGuideComponent& self) {
    self.childDict.clear();
}

} // namespace Quarvel
