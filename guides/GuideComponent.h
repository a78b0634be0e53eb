#pragma once
// The dialog guide of the current scene: the id of the line the guide character speaks now, 0
// once the guide has ended. Lines advance by the dialog's Next, by the beginner guide's progress
// (Check), by the tap bar and by a beginner step's jump (Start); the end unlocks the quests.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/RateComponent.h"
#include "guides/TurntableComponent.h"
#include "guides/TurntableComponentEvents.h"

#include <cstdint>

namespace Quarvel {

struct DocGuide;

class GuideComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(GuideComponent)

public:
    int32_t curId = 0;

    // The row of `curId`; the table's missing-key error when there is none.
    const ::Quarvel::DocGuide& DocGuide() const;

    KIV_SAVED(9067, &GuideComponent::curId, &GuideComponent::componentsDB, &GuideComponent::childrenDB, &GuideComponent::Id)
};

// Asks the presentation to arrange the screen for the current line (or to clear it at the end).
struct GuideExecuteEvent {
    Ref<GuideComponent> data;
};

class GuideComponentSystem {
public:
    // The current line, or null once the guide has ended.
    static const ::Quarvel::DocGuide* GetCurGuide(const GuideComponent& self);
    static bool IsFinish(const GuideComponent& self) { return self.curId == 0; }
    // Shows the current line again; nothing once the guide has ended.
    static void Action(GuideComponent& self);
    // To the next line, shown; the end publishes the event all the same, so the screen clears.
    // Nothing on an ended guide (the tap bar may pass its mark after the end).
    static void NextGuild(GuideComponent& self);
    static void GuildNext(GuideComponent& self) { NextGuild(self); }
    // The beginner guide's progress: advances the lines that wait for it; the last one also
    // unlocks the quests.
    static void Check(GuideComponent& self);
    static void Start(GuideComponent& self, int32_t id);
    static void FinishAllGuide(GuideComponent& self);
    static bool CheckCanAction(const GuideComponent&) { return true; }
    // Unlocks the player's quests; false when they were unlocked already or there are none.
    static bool ActivateQuests(const GuideComponent& self);
    // The dialog guide of the client scene's current scene, or null.
    static GuideComponent* Of(const Entity& anyEntity);

    class GuideComponentAwakeSystem final : public AwakeSystem<GuideComponent> {
    protected:
        void Awake(GuideComponent& self) override;
    };
    // A loaded game resumes at the saved line's resume line; a line gone from the table ends the
    // guide (with a warning) the way its last line does.
    class GuideComponentDeserializeSystem final : public DeserializeSystem<GuideComponent> {
    protected:
        void Deserialize(GuideComponent& self) override;
    };
};

} // namespace Quarvel
