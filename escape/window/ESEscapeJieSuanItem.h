#pragma once
// One car of the chase result's ranking: its place, name, avatar and the car drifting. It is
// bound to a row node of the window's template, which it does not own.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/SkeletalView.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEscapeJieSuanItemViewComponent;

class ESEscapeJieSuanItem final : public Entity {
    KIV_ENTITY(ESEscapeJieSuanItem)
public:
    using ViewComponent = ESEscapeJieSuanItemViewComponent;
    Ref<Unit> data;
    Platform::Handle<Platform::Node> obj;
    Platform::Handle<Platform::SkeletonGraphic> skeletonGraphic;
};

#define ESEscapeJieSuanItemViewComponent_ELEMENTS(X)                   \
    X(E, Platform::TextLabel, E_RankText, "E_Rank")                    \
    X(E, Platform::TextLabel, E_NameText, "E_Name")                    \
    X(E, Platform::Image, E_IconImage, "E_Icon")                       \
    X(E, Platform::Image, E_BGImage, "E_BG")                           \
    X(EG, Platform::RectTransform, EG_SkeletonRect, "E_BG/EG_Skeleton")
class ESEscapeJieSuanItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEscapeJieSuanItemViewComponent)
    KIV_VIEW_ELEMENTS(ESEscapeJieSuanItemViewComponent_ELEMENTS)
};

class ESEscapeJieSuanItemSystem {
public:
    static ESEscapeJieSuanItemViewComponent* View(ESEscapeJieSuanItem& self) { return self.GetComponent<ESEscapeJieSuanItemViewComponent>(); }
    // A unit context fills the row; anything else leaves it as it is.
    static KivTask<> ShowWindowAsync(Ref<ESEscapeJieSuanItem> self, Ref<Entity> context);
    static KivTask<> Load(Ref<ESEscapeJieSuanItem> self);
    static void RegisterUIEvent(ESEscapeJieSuanItem&) {}
};

} // namespace Quarvel
