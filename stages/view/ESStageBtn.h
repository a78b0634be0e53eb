#pragma once
// A chapter's button on the chapter map: tapping it selects the chapter, opens its stage window
// and aims the map camera at the button, kept inside the camera's range.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "stages/Chapter.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESStageBtnViewComponent;

class ESStageBtn final : public Entity, public IAwake<Platform::Node*> {
    KIV_ENTITY(ESStageBtn)
public:
    using ViewComponent = ESStageBtnViewComponent;
    Platform::Handle<Platform::Node> uiTransform;
    Ref<Chapter> data;
    Ref<BeginnerGuideFingerView> beginnerGuideFingerView;
};

#define ESStageBtnViewComponent_ELEMENTS(X)                                                     \
    X(E, Platform::Button, E_UnSelectBtnButton, "E_UnSelectBtn")                                \
    X(E, Platform::Image, E_UnSelectBtnImage, "E_UnSelectBtn")                                  \
    X(E, Platform::Image, E_PreImage, "E_UnSelectBtn/E_Pre")                                    \
    X(E, Platform::TextLabel, E_UnSelectLevelText, "E_UnSelectBtn/SceneObject/E_UnSelectLevel") \
    X(EG, Platform::RectTransform, EG_SelectGuild, "E_UnSelectBtn/SceneObject/EG_SelectGuild")
class ESStageBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStageBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESStageBtnViewComponent_ELEMENTS)
};

class ESStageBtnSystem {
public:
    static ESStageBtnViewComponent* View(ESStageBtn& self) { return self.GetComponent<ESStageBtnViewComponent>(); }
    static void RegisterUIEvent(ESStageBtn& self);
    // Binds a chapter; any other context leaves the button as it is.
    static KivTask<> ShowWindowAsync(ESStageBtn& self, Entity* context);
    static void Refresh(ESStageBtn& self);
    static void RefreshGuide(ESStageBtn& self);
    static void OnUnSelect(ESStageBtn& self);
    static void CameraMove(ESStageBtn& self, float offset);
    // The camera's aim at a point: x and y clamped into [min, max], z the camera's own.
    static Platform::Vec3 CameraAim(Platform::Vec3 point, Platform::Vec3 min, Platform::Vec3 max, float cameraZ);
    // The button of the unselected state, where the chapters' line ends; the node itself
    // without one.
    static Platform::Node* UnSelectedButton(const ESStageBtn& self) {
        Platform::Node* node = self.uiTransform.Get();
        Platform::Node* button = node == nullptr ? nullptr : node->Find("E_UnSelectBtn");
        return button != nullptr ? button : node;
    }

    class ESStageBtnAwakeSystem final : public AwakeSystem<ESStageBtn, Platform::Node*> {
    protected:
        void Awake(ESStageBtn& self, Platform::Node* node) override;
    };
};

} // namespace Quarvel
