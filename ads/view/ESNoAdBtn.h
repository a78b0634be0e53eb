#pragma once
// The main screen's no-ads button: shown exactly while interstitials are on and the store is open.
// Its click into the store comes with the store window.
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
    // Whether the button is to show now.
    static bool ShouldShow(const ESNoAdBtn& self);
    static void Refresh(ESNoAdBtn& self);
    static void ShowWindow(ESNoAdBtn& self, Entity* context = nullptr);

    class ESNoAdBtnAwakeSystem final : public AwakeSystem<ESNoAdBtn, Platform::Node*> {
    protected:
        void Awake(ESNoAdBtn& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
