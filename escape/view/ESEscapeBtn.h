#pragma once
// The chase's entry button on the chapter map's world-space canvas: shown only while the chase
// can be entered; a tap matches the rivals, opens the matching window and aims the map camera at
// the button. Until the player's first selection a guide finger points at it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/CityEscapeComponent.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEscapeBtnViewComponent;

class ESEscapeBtn final : public Entity, public IDestroy {
    KIV_ENTITY(ESEscapeBtn)
public:
    using ViewComponent = ESEscapeBtnViewComponent;
    Ref<CityEscapeComponent> data;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
};

#define ESEscapeBtnViewComponent_ELEMENTS(X)                                                      \
    X(E, Platform::Button, E_SelectButtonButton, "EG_Select/E_SelectButton")                     \
    X(E, Platform::Button, E_UnSelectBtnButton, "E_UnSelectBtn")                                 \
    X(EG, Platform::RectTransform, EG_Select, "EG_Select")                                       \
    X(E, Platform::Image, E_PreImage, "E_UnSelectBtn/E_Pre")                                     \
    X(E, Platform::Image, E_BlckImage, "E_Blck")                                                 \
    X(E, Platform::TextLabel, E_SaiBiNumText, "E_Blck/E_SaiBiNum")                               \
    X(E, Platform::TextLabel, E_SelectLevelText, "EG_Select/E_SelectButton/E_SelectLevel")       \
    X(E, Platform::TextLabel, E_UnSelectLevelText, "E_UnSelectBtn/SceneObject/E_UnSelectLevel")  \
    X(EG, Platform::RectTransform, EG_SelectGuild, "E_UnSelectBtn/SceneObject/EG_SelectGuild")   \
    X(EG, Platform::RectTransform, EG_OpenGuild, "EG_Select/EG_OpenGuild")
class ESEscapeBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapeBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapeBtnViewComponent_ELEMENTS)
};

class ESEscapeBtnSystem {
public:
    static ESEscapeBtnViewComponent* View(ESEscapeBtn& self) { return self.GetComponent<ESEscapeBtnViewComponent>(); }
    static void RegisterUIEvent(ESEscapeBtn& self);
    // Binds a chase component and refreshes; any other context leaves the button as it is.
    static KivTask<> ShowWindowAsync(ESEscapeBtn& self, Entity* contextData);
    static void Refresh(ESEscapeBtn& self);
    static void RefreshGuide(ESEscapeBtn& self);
    static void OnSelect(ESEscapeBtn& self);
    static void OnUnSelect(ESEscapeBtn& self) { OnSelect(self); }
    // Matches the current level's rivals and opens the matching window over the map.
    static KivTask<> Select(Ref<ESEscapeBtn> self);
    static void CameraMove(ESEscapeBtn& self);

    class ESEscapeBtnDestroySystem final : public DestroySystem<ESEscapeBtn> {
    protected:
        void Destroy(ESEscapeBtn& self) override;
    };
};

} // namespace Quarvel
