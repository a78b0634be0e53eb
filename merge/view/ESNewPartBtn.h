#pragma once
// The main screen's button of a part merged for the first time: the part's icon and level, and a
// pointing finger until the player has used one such button. A click opens the new-level window
// once, and the button goes when the window has shown.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESNewPartBtnViewComponent;

class ESNewPartBtn final : public Entity, public IDestroy {
    KIV_ENTITY(ESNewPartBtn)
public:
    using ViewComponent = ESNewPartBtnViewComponent;
    static constexpr const char* Key = "ES_NewPartBtn";

    int32_t itemId = 0;
    Platform::Handle<Platform::Node> obj;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
    bool isOpening = false; // while its tap shows the window
};

#define ESNewPartBtnViewComponent_ELEMENTS(X)                          \
    X(E, Platform::Button, E_ButtonButton, "E_Button")                 \
    X(E, Platform::Image, E_IconImage, "E_Button/E_Icon")              \
    X(ES, ::Quarvel::ESTextWithShadow, ESNum, "E_Button/ES_Num")       \
    X(EG, Platform::RectTransform, EG_Guild, "E_Button/EG_Guild")
class ESNewPartBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESNewPartBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESNewPartBtnViewComponent_ELEMENTS)
};

class ESNewPartBtnSystem {
public:
    static ESNewPartBtnViewComponent* View(ESNewPartBtn& self) { return self.GetComponent<ESNewPartBtnViewComponent>(); }
    // Instantiates the button under the parent, then its icon, its level and its finger.
    static KivTask<> Load(Ref<ESNewPartBtn> self, int32_t itemId, Platform::Node* parent);
    static void RegisterUIEvent(ESNewPartBtn& self);
    static KivTask<> OnClick(Ref<ESNewPartBtn> self);
    // The finger until the first click of any new-part button, none after it.
    static KivTask<> RefreshGuild(Ref<ESNewPartBtn> self);
    KIV_WIDGET_IDLE_SHOW(ESNewPartBtn)
    // A button on the open main screen for every saved new part that has none; the buttons are
    // not saved, their ids are.
    static void RestoreSaved(const Entity& anyEntity);

    class ESNewPartBtnDestroySystem final : public DestroySystem<ESNewPartBtn> {
    protected:
        void Destroy(ESNewPartBtn& self) override;
    };
};

} // namespace Quarvel
