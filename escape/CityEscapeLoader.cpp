/*
 * Fills the component's childDict with one level entity per chain row and gives it its timer and
 * meter limit. Create does this from the tables alone, while Rebuild first matches the saved level
 * entities to the chain and reuses them, which preserves their completion.
 */
#include "escape/CityEscapeLoader.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "core/LogPrinter.h"
#include "escape/CityEscapeComponent.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// Neither the timer reference nor maxProgress is saved, so both the create and the load path must
// come through here.
void AddTimer(CityEscapeComponent& self) {
    self.reappearTimer = Ref<WrapRepeatedTimer>(*self.AddChild<WrapRepeatedTimer>());
    self.maxProgress = T().TbCityEscapeConfig.MaxProgress;
}

} // namespace

void CityEscapeLoader::Create(CityEscapeComponent& self) {
    self.currentId = T().TbCityEscapeConfig.StartId;
    ChainWalk::Walk(T().TbCityEscape, self.currentId, [&](const DocCityEscape& row) {
        self.childDict.insert_or_assign(row.Id, Ref<CityEscape>(*self.AddChild<CityEscape>(row.Id)));
    });
    AddTimer(self);
}

void CityEscapeLoader::Rebuild(CityEscapeComponent& self) {
    OrderedDict<int32_t, Ref<CityEscape>> saved;
    std::vector<Ref<CityEscape>> gone;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* level = dynamic_cast<CityEscape*>(child))
                if (!saved.TryAdd(level->configId, Ref<CityEscape>(*level))) gone.emplace_back(*level);
    self.childDict.clear();
    ChainWalk::Walk(T().TbCityEscape, T().TbCityEscapeConfig.StartId, [&](const DocCityEscape& row) {
        Ref<CityEscape> level;
        if (Ref<CityEscape>* found = saved.Find(row.Id)) {
            level = *found;
            // Taking matched levels out leaves in saved just those that the chain did not reach,
            // which are dropped below.
            saved.erase(row.Id);
        } else {
            level = Ref<CityEscape>(*self.AddChild<CityEscape>(row.Id));
        }
        self.childDict.insert_or_assign(row.Id, level);
    });
    for (auto& [id, level] : saved) gone.push_back(level);
    for (Ref<CityEscape>& level : gone) {
        LogPrinter::Warning("chase level " + std::to_string(level->configId) +
                            " of the save is no longer on its chain; it is dropped");
        level->Dispose();
    }
    AddTimer(self);
    // Checked after the chain is complete. If the start level has no entity either, the id stays
    // as it was.
    if (!self.childDict.contains(self.currentId) && self.childDict.contains(T().TbCityEscapeConfig.StartId)) {
        LogPrinter::Warning("the saved chase level " + std::to_string(self.currentId) +
                            " is not on the chain; the chase goes on from level " +
                            std::to_string(T().TbCityEscapeConfig.StartId));
        self.currentId = T().TbCityEscapeConfig.StartId;
    }
}

} // namespace Quarvel
