#pragma once
// One step of the series' rank ladder as a tile: its icon, its first reward's count and its state
// (missed, waiting to be collected, claimed). Nothing lays the tiles out yet.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"

#include <string>
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "race/RaceRankComponent.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESRankItemViewComponent;

class ESRankItem final : public Entity {
    KIV_ENTITY(ESRankItem)
public:
    using ViewComponent = ESRankItemViewComponent;
    Ref<RaceRank> data; // the step shown
};

#define ESRankItemViewComponent_ELEMENTS(X)                                          \
    X(EG, Platform::RectTransform, E_Grid, "EG_Infor/E_Grid")                        \
    X(E, Platform::TextLabel, E_RewardTextText, "EG_Infor/E_Grid/E_RewardText")      \
    X(E, Platform::Image, E_DuiGouImage, "EG_Infor/E_Grid/E_DuiGou")                 \
    X(E, Platform::Image, E_IconImage, "EG_Infor/E_Icon")                            \
    X(EG, Platform::RectTransform, EG_Miss, "EG_Miss")                               \
    X(EG, Platform::RectTransform, EG_Collect, "EG_Collect")                         \
    X(EG, Platform::RectTransform, EG_Claimed, "EG_Claimed")                         \
    X(EG, Platform::RectTransform, EG_Infor, "EG_Infor")                             \
    X(E, Platform::Image, E_RewardIconImage, "EG_Infor/E_Grid/E_RewardIcon")         \
    X(E, Platform::Image, E_ClaimedBgImage, "EG_Claimed/E_ClaimedBg")                \
    X(E, Platform::Image, E_MissBgImage, "EG_Miss/E_MissBg")                         \
    X(E, Platform::Image, E_CollectBgImage, "EG_Collect/E_CollectBg")
class ESRankItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRankItemViewComponent)
    KIV_VIEW_ELEMENTS(ESRankItemViewComponent_ELEMENTS)
};

class ESRankItemSystem {
public:
    static ESRankItemViewComponent* View(ESRankItem& self) { return self.GetComponent<ESRankItemViewComponent>(); }
    // Binds a ladder step given as the context, draws it, and plays the reveal once per step and run.
    static KivTask<> ShowWindowAsync(Ref<ESRankItem> self, Entity* context);
    static void Refresh(ESRankItem& self);
    static void RegisterUIEvent(ESRankItem&) {}
    static KivTask<> SetIcon(Ref<ESRankItem> self, Platform::Image* icon, std::string path);
};

} // namespace Quarvel
