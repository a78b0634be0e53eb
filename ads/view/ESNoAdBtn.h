#pragma once
// The main screen's no-ads button: shown exactly while interstitials are on and the store is open.
// A press leads through the transition into the workshop on its shop page; a press while that
// transition runs is ignored.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class ESNoAdBtn final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESNoAdBtn)

public:
    static constexpr const char* ButtonPath = "E_Button";
    Platform::Handle<Platform::Node> uiTransform;
    bool entering = false; // a transition into the store runs
};

class ESNoAdBtnSystem {
public:
    static void RegisterUIEvent(ESNoAdBtn& self);
    // Whether the button is to show now.
    static bool ShouldShow(const ESNoAdBtn& self);
    static void Refresh(ESNoAdBtn& self);
    static void ShowWindow(ESNoAdBtn& self, Entity* context = nullptr);
    // Ignored during a drag, on a busy board and while a transition runs.
    static void OnNoAd(ESNoAdBtn& self);
    // Cover, the idle world out, the workshop and its store window in, reveal. A step that fails
    // ends in the idle world, revealed.
    static KivTask<> EnterGarage(Ref<ESNoAdBtn> self);

    class ESNoAdBtnAwakeSystem final : public AwakeSystem<ESNoAdBtn, Platform::Node*> {
    protected:
        void Awake(ESNoAdBtn& self, Platform::Node* node) override { self.uiTransform = node; }
    };
};

} // namespace Quarvel
