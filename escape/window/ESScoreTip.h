#pragma once
// One score popup of the chase window: what scored and its points. It lives on a pooled object,
// leaves five seconds after it came, oldest first, and gives the object back when it goes.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIViewComponent.h"

#include <memory>
#include <string>

namespace Quarvel {

class ESScoreTipViewComponent;

class ESScoreTip final : public Entity, public IDestroy {
    KIV_ENTITY(ESScoreTip)

public:
    using ViewComponent = ESScoreTipViewComponent;
    static constexpr const char* ObjectKey = "ES_ScoreTip";
    static constexpr int64_t ShownMs = 5000;
    static constexpr int64_t FadeMs = 500;

    Platform::Handle<Platform::Node> obj;
    Ref<SceneObjectPoolContainer> pool; // where obj goes back
    WeakRef<Entity> uiCityEscape; // the chase window it shows in
    std::shared_ptr<KivCancellationToken> CancellationToken;
};

#define ESScoreTipViewComponent_ELEMENTS(X)                        \
    X(E, Platform::Image, E_Bg, "E_Bg")                            \
    X(E, Platform::Image, E_Icon, "E_Bg/E_Icon")                   \
    X(E, Platform::TextLabel, E_Desc, "E_Bg/E_Desc")               \
    X(E, Platform::TextLabel, E_Score, "E_Bg/bg/E_Score")
class ESScoreTipViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESScoreTipViewComponent)
    KIV_VIEW_ELEMENTS(ESScoreTipViewComponent_ELEMENTS)
};

class ESScoreTipSystem {
public:
    static ESScoreTipViewComponent* View(ESScoreTip& self) { return self.GetComponent<ESScoreTipViewComponent>(); }
    static void RegisterUIEvent(ESScoreTip&) {}
    // The description is the key's text; the score is written as given.
    static void SetTextL10N(ESScoreTip& self, const std::string& key, const std::string& s);
    // With the chase window: the popups before it start leaving, it joins the queue and leaves
    // after ShownMs on the scaled clock unless something else took it first.
    static KivTask<> ShowWindowAsync(Ref<ESScoreTip> self, Ref<Entity> contextData);
    // The popup's object plays its leaving state.
    static void PlayFade(ESScoreTip& self);

    class ESScoreTipDestroySystem final : public DestroySystem<ESScoreTip> {
    protected:
        void Destroy(ESScoreTip& self) override;
    };
};

} // namespace Quarvel
