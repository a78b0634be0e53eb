#include "guides/GuideComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/PlayerComponent.h"
#include "core/LogPrinter.h"
#include "guides/QuestComponent.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {

const TbGuide& Lines() { return ItemHelper::LoadedTables().TbGuide; }

} // namespace

const DocGuide& GuideComponent::DocGuide() const { return Lines().Get(curId); }

// Tests for 0 before asking the table, since 0 marks the end and is not looked up as a row.
const DocGuide* GuideComponentSystem::GetCurGuide(const GuideComponent& self) {
    return self.curId == 0 ? nullptr : &self.DocGuide();
}

void GuideComponentSystem::Action(GuideComponent& self) {
    if (GetCurGuide(self) == nullptr) return;
    PublishInDomain(self, GuideExecuteEvent{Ref<GuideComponent>(self)});
}

void GuideComponentSystem::NextGuild(GuideComponent& self) {
    const ::Quarvel::DocGuide* line = GetCurGuide(self);
    if (line == nullptr) return;
    self.curId = line->NextId;
    if (self.curId != 0)
        Action(self);
    else
        PublishInDomain(self, GuideExecuteEvent{Ref<GuideComponent>(self)});
}

void GuideComponentSystem::Check(GuideComponent& self) {
    switch (self.curId) {
    case 4:
    case 5:
    case 9:
    case 11:
    case 13: NextGuild(self); break;
    case 17:
        // The guide moves on before the quests unlock, because a FinishGuild quest reads curId
        // when it starts.
        NextGuild(self);
        ActivateQuests(self);
        break;
    default: break;
    }
}

void GuideComponentSystem::Start(GuideComponent& self, int32_t id) {
    self.curId = id;
    Action(self);
}

void GuideComponentSystem::FinishAllGuide(GuideComponent& self) {
    while (const ::Quarvel::DocGuide* line = GetCurGuide(self)) self.curId = line->NextId;
    PublishInDomain(self, GuideExecuteEvent{Ref<GuideComponent>(self)});
}

bool GuideComponentSystem::ActivateQuests(const GuideComponent& self) {
    // Through the guide's own scene: a loaded guide ends before its scene becomes the current one.
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // The player's id comes from the client scene, while the unit is looked up in the guide's
    // scene. A gap anywhere on this path gives false, as do quests that are already unlocked.
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    const auto* player = client != nullptr ? client->GetComponent<PlayerComponent>() : nullptr;
    Unit* unit = scene != nullptr && player != nullptr ? UnitHelper::Get(*scene, player->MyId()) : nullptr;
    auto* quests = unit != nullptr ? unit->GetComponent<QuestComponent>() : nullptr;
    return quests != nullptr && QuestComponentSystem::Activate(*quests);
}

GuideComponent* GuideComponentSystem::Of(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    EntityScene* current = client != nullptr ? CurrentScenesComponentSystem::CurrentScene(*client) : nullptr;
    return current != nullptr ? current->GetComponent<GuideComponent>() : nullptr;
}

void GuideComponentSystem::GuideComponentAwakeSystem::Awake(GuideComponent& self) {
    self.curId = ItemHelper::LoadedTables().TbGuideConfig.GuideFirstId;
}

void GuideComponentSystem::GuideComponentDeserializeSystem::Deserialize(GuideComponent& self) {
    if (self.curId == 0) return;
    if (const ::Quarvel::DocGuide* line = Lines().GetOrDefault(self.curId)) {
        // A resumed guide continues from the row's LoadId, which may differ from the saved line.
        self.curId = line->LoadId;
        return;
    }
    LogPrinter::Warning("GuideComponent: the saved line " + std::to_string(self.curId) +
                        " is no row of TbGuide; the dialog guide ends and the quests unlock");
    self.curId = 0;
    ActivateQuests(self);
}

} // namespace Quarvel
