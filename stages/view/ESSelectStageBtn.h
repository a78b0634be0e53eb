#pragma once
// The main screen's race button. Stand-in until the chapters are built: no chapter is active, so it stays hidden.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESSelectStageBtn final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESSelectStageBtn)

public:
    Platform::Handle<Platform::Node> uiTransform;
};

class ESSelectStageBtnSystem {
public:
    static void RegisterUIEvent(ESSelectStageBtn&) {}
    static KivTask<> ShowWindowAsync(ESSelectStageBtn& self, Entity*) {
        Refresh(self);
        co_return;
    }
    // Stand-in: hidden until its feature is built.
    static void Refresh(ESSelectStageBtn& self) {
        if (self.uiTransform && self.uiTransform->ActiveSelf()) self.uiTransform->SetActive(false);
    }

    class ESSelectStageBtnAwakeSystem final : public AwakeSystem<ESSelectStageBtn, Platform::Node*> {
    protected:
        void Awake(ESSelectStageBtn& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
