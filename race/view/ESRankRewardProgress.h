/*
 * Declares a progress bar of three fills, two of which move one after the other to show a change
 * of rank, with a chest button and texts. SetFillAmount runs the timed showing, SetDoFillAmount
 * moves the bars straight to a value, and AddListener wires the chest. The entity stores no
 * progress of its own: the values come from the player's Rank or the caller.
 */
#pragma once
// The bar toward the next rank-up chest, with the chest and its gem count.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "race/Rank.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESRankRewardProgressViewComponent;

class ESRankRewardProgress final : public Entity {
    KIV_ENTITY(ESRankRewardProgress)
public:
    using ViewComponent = ESRankRewardProgressViewComponent;
    // The bars rest at their start this long before moving. A full run takes 1000 + 300 + 800 =
    // 2100 ms, which a caller awaiting SetFillAmount waits out.
    static constexpr int64_t StartDelayMs = 1000;
};

// E_ChestBtn is bound twice, as a button and as the image on the same node, so moving that node
// means changing both paths and those of its children.
#define ESRankRewardProgressViewComponent_ELEMENTS(X)                                         \
    X(E, Platform::Image, E_ProgressBGImage, "E_ProgressBG")                                  \
    X(E, Platform::TextLabel, E_ProgressDescText, "E_ProgressBG/E_ProgressDesc")              \
    X(E, Platform::Image, E_ProgressBaiImage, "E_ProgressBG/E_ProgressBai")                   \
    X(E, Platform::Image, E_ProgressRedImage, "E_ProgressBG/E_ProgressRed")                   \
    X(E, Platform::Image, E_ProgressImage, "E_ProgressBG/E_Progress")                         \
    X(E, Platform::Button, E_ChestBtnButton, "E_ProgressBG/E_ChestBtn")                       \
    X(E, Platform::Image, E_ChestBtnImage, "E_ProgressBG/E_ChestBtn")                         \
    X(EG, Platform::RectTransform, EG_XingXingTeXiaoRect, "E_ProgressBG/E_ChestBtn/EG_XingXingTeXiao") \
    X(E, Platform::TextLabel, E_TextText, "E_ProgressBG/E_ChestBtn/E_Text")                   \
    X(E, Platform::TextLabel, E_Text_1Text, "E_ProgressBG/E_ChestBtn/E_Text_1")
class ESRankRewardProgressViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRankRewardProgressViewComponent)
    KIV_VIEW_ELEMENTS(ESRankRewardProgressViewComponent_ELEMENTS)
};

class ESRankRewardProgressSystem {
public:
    static ESRankRewardProgressViewComponent* View(ESRankRewardProgress& self) {
        return self.GetComponent<ESRankRewardProgressViewComponent>();
    }
    KIV_WIDGET_IDLE_EVENTS(ESRankRewardProgress)
    // The count, the place to reach, and the bars from where they start to the player's progress.
    static KivTask<> SetFillAmount(Ref<ESRankRewardProgress> self, Ref<Rank> player, bool first);
    // Returns at once while the tweens run on; the red bar is left as it is.
    static void SetDoFillAmount(ESRankRewardProgress& self, float endValue);
    // The action takes the place of the chest's earlier listener.
    static void AddListener(ESRankRewardProgress& self, ESWidgetHelper::Callback action);
};

} // namespace Quarvel
