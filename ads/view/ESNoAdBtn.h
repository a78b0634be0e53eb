#pragma once
// The no-ads button. Stand-in until the in-game store is built: its node stays hidden.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESNoAdBtn final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESNoAdBtn)

public:
    Platform::Handle<Platform::Node> uiTransform;
};

class ESNoAdBtnSystem {
public:
    static void RegisterUIEvent(ESNoAdBtn&) {}

    // Stand-in: hidden until its feature is built.
    static void Refresh(ESNoAdBtn& self) {
        if (self.uiTransform && self.uiTransform->ActiveSelf()) self.uiTransform->SetActive(false);
    }

    class ESNoAdBtnAwakeSystem final : public AwakeSystem<ESNoAdBtn, Platform::Node*> {
    protected:
        void Awake(ESNoAdBtn& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
