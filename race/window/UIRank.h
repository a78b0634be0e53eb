#pragma once
// The leaderboard after a stage race: the podium, the top three, the rows around the player with
// the climb or the in-place count, the chest bar with chests opened as they fall due, and the way
// back to the world.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/RectTransform.h"
#include "platform/SkeletalView.h"
#include "race/Rank.h"
#include "race/view/ESRank.h"
#include "race/view/ESRankRewardProgress.h"
#include "stages/SubStage.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quarvel {

class UIRankViewComponent;

class UIRank final : public Entity {
    KIV_ENTITY(UIRank)
public:
    using ViewComponent = UIRankViewComponent;
    static constexpr float ItemHeight = 180;
    static constexpr int64_t BuildDelayMs = 200;
    static constexpr int64_t ChangeDelayMs = 3000;
    static constexpr const char* RowKey = "ES_Rank";

    Ref<SubStage> data;
    std::vector<Ref<ESRank>> esRanks;
    bool first = true;
    bool leaving = false; // Close pressed: the way home runs
    uint64_t showing = 0;
    // What each podium car was last dressed as (a rival's unit row, or PlayerCar with `skins`),
    // so that a car already dressed is left as it is.
    static constexpr int32_t PlayerCar = -1;
    std::array<int32_t, 3> podium{};
    std::vector<std::string> skins;
    std::vector<std::string> nextSkins;
};

#define UIRankViewComponent_ELEMENTS(X)                                                                           \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                                            \
    X(EG, Platform::RectTransform, EG_TopRect, "Panel/EG_Top")                                                    \
    X(E, Platform::TextLabel, E_TitleText, "Panel/EG_Top/E_Title")                                                \
    X(E, Platform::Image, E_PodiumDiImage, "Panel/EG_Top/E_PodiumDi")                                             \
    X(EG, Platform::RectTransform, EG_FirstCarSkeletonRect, "Panel/EG_Top/E_FirstPlaceCar/EG_FirstCarSkeleton")   \
    X(EG, Platform::RectTransform, EG_SecondCarSkeletonRect, "Panel/EG_Top/E_SecondPlaceCar/EG_SecondCarSkeleton") \
    X(EG, Platform::RectTransform, EG_ThirdCarSkeletonRect, "Panel/EG_Top/E_ThirdPlaceCar/EG_ThirdCarSkeleton")   \
    X(EG, Platform::RectTransform, EG_TopRankingListRect, "Panel/EG_TopRankingList")                              \
    X(N, Platform::Node, ES_Rank1, "Panel/EG_TopRankingList/ES_Rank1")                                            \
    X(N, Platform::Node, ES_Rank2, "Panel/EG_TopRankingList/ES_Rank2")                                            \
    X(N, Platform::Node, ES_Rank3, "Panel/EG_TopRankingList/ES_Rank3")                                            \
    X(EG, Platform::RectTransform, EG_ViewportRect, "Panel/Mask/EG_Viewport")                                     \
    X(EG, Platform::RectTransform, EG_RankingListRect, "Panel/Mask/EG_Viewport/EG_RankingList")                   \
    X(EG, Platform::RectTransform, EG_BottomRect, "Panel/EG_Bottom")                                              \
    X(ES, ::Quarvel::ESCloseBtn, ES_CloseBtn, "Panel/EG_Bottom/ES_CloseBtn")                                      \
    X(ES, ::Quarvel::ESRankRewardProgress, ES_RankRewardProgress, "Panel/EG_Bottom/ES_RankRewardProgress")
class UIRankViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIRankViewComponent)
    KIV_VIEW_ELEMENTS(UIRankViewComponent_ELEMENTS)
};

class UIRankSystem {
public:
    static UIRankViewComponent* View(UIRank& self) { return self.GetComponent<UIRankViewComponent>(); }
    static void RegisterUIEvent(UIRank& self);
    static KivTask<> ShowWindowAsync(Ref<UIRank> self, Ref<Entity> context);
    static void LoadSkeleton(UIRank& self);
    static void LoadSkeleton(UIRank& self, Rank& rank, Platform::SkeletonGraphic& graphic);
    // Whether the player's car wears other parts than when its podium car was last dressed.
    static bool PlayerSkinsChanged(UIRank& self);
    static KivTask<> SetData(Ref<UIRank> self);
    static KivTask<Ref<ESRank>> AddRank(Ref<UIRank> self, Ref<Rank> rank);
    static float SetPosition(ESRank& row, int index);
    static float GetItemHeight() { return UIRank::ItemHeight; }
    static float GetViewHeight(UIRank& self);
    static float CalculateScrollYPosition(int targetIndex, int totalItems, float itemHeight, float viewportHeight);
    static void MoveList(UIRank& self, int startIndex, int endIndex, float offset, float duration);
    static KivTask<> PlayChangeAnim(Ref<UIRank> self);
    // The chest bar, a due chest opened, and Close decided on every way out.
    static KivTask<> Refresh(Ref<UIRank> self);
    // Claims and pays a due chest in one step, then shows it.
    static KivTask<> OnChest(Ref<UIRank> self);
    static void OnClose(UIRank& self);
    static KivTask<> EnterDriftWorld(Ref<UIRank> self);
    static void OnHide(UIRank& self);

    static void SetCloseShown(UIRank& self, bool shown);
    static Rank* PlayerRank(UIRank& self);
};

class UIRankEventHandler final
    : public UIWindowEventHandler<UIRank, UIRankViewComponent, UIWindowType::Normal, &UIRankSystem::RegisterUIEvent,
                                  &UIRankSystem::ShowWindowAsync, &UIRankSystem::OnHide> {};

} // namespace Quarvel
