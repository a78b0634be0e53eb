#pragma once
// The current quest's bar. Stand-in until the quests are built: there is no quest, so it stays hidden.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESQuestBar final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESQuestBar)

public:
    Platform::Handle<Platform::Node> uiTransform;
};

class ESQuestBarSystem {
public:
    static void RegisterUIEvent(ESQuestBar&) {}
    static void ShowWindow(ESQuestBar& self, Entity*) { Refresh(self).Coroutine(); }
    // Stand-in: hidden until the quests are built.
    static KivTask<> Refresh(ESQuestBar& self) {
        if (self.uiTransform && self.uiTransform->ActiveSelf()) self.uiTransform->SetActive(false);
        co_return;
    }

    class ESQuestBarAwakeSystem final : public AwakeSystem<ESQuestBar, Platform::Node*> {
    protected:
        void Awake(ESQuestBar& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
