#pragma once
// The side-bar boost button. Stand-in until the boosts are built: its node stays hidden.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESSideBarAd final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESSideBarAd)

public:
    Platform::Handle<Platform::Node> uiTransform;
};

class ESSideBarAdSystem {
public:
    static void RegisterUIEvent(ESSideBarAd&) {}
    static KivTask<> ShowWindowAsync(ESSideBarAd& self, Entity*) {
        Refresh(self);
        co_return;
    }
    // Stand-in: hidden until its feature is built.
    static void Refresh(ESSideBarAd& self) {
        if (self.uiTransform && self.uiTransform->ActiveSelf()) self.uiTransform->SetActive(false);
    }

    class ESSideBarAdAwakeSystem final : public AwakeSystem<ESSideBarAd, Platform::Node*> {
    protected:
        void Awake(ESSideBarAd& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
