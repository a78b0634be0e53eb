#pragma once
// The lucky-turntable button. Stand-in until the turntable window is built: it shows and hides, and has no guide finger.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESSlewingBtn final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESSlewingBtn)

public:
    Platform::Handle<Platform::Node> uiTransform;
};

class ESSlewingBtnSystem {
public:
    static void RegisterUIEvent(ESSlewingBtn&) {}
    static void SetActive(ESSlewingBtn& self, bool active) {
        if (self.uiTransform && self.uiTransform->ActiveSelf() != active) self.uiTransform->SetActive(active);
    }
    // Stand-in: the guide finger comes with the guides.
    static void Refresh(ESSlewingBtn&) {}

    class ESSlewingBtnAwakeSystem final : public AwakeSystem<ESSlewingBtn, Platform::Node*> {
    protected:
        void Awake(ESSlewingBtn& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
