#pragma once
// One leaderboard row: place, name, score, the player's marks and the last race's gain. A row
// on a pooled object gives it back to the pool when it goes.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Tween.h"
#include "race/Rank.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <string>

namespace Quarvel {

class ESRankViewComponent;

class ESRank final : public Entity, public IDestroy {
    KIV_ENTITY(ESRank)
public:
    using ViewComponent = ESRankViewComponent;
    static constexpr int64_t StepMs = 500;
    static constexpr float RiseSeconds = 1;
    static constexpr float RiseHeight = 150;

    Ref<Rank> data;
    Platform::Handle<Platform::Node> sceneObject;  // none for the podium rows
    Ref<SceneObjectPoolContainer> pool;            // where sceneObject goes back
    Platform::Tween rise;
    Platform::Tween count;
    std::string text;        // the texts' work buffer, kept for the next showing
    int64_t shownScore = 0;  // where the score's count stands
};

// The place, name, score and gain are shadowed labels written here directly (both labels of
// each), so a row shown again makes no widget entities.
#define ESRankViewComponent_ELEMENTS(X)                                                           \
    X(E, Platform::Image, E_RankDiImage, "E_RankDi")                                             \
    X(E, Platform::Image, E_PlayerBgImage, "E_RankDi/E_PlayerBg")                                \
    X(E, Platform::Image, E_RankICONImage, "E_RankDi/E_RankICON")                                \
    X(N, Platform::Node, ES_PaiMing, "E_RankDi/ES_PaiMing")                                      \
    X(E, Platform::TextLabel, ES_PaiMingText, "E_RankDi/ES_PaiMing/E_Text")                      \
    X(E, Platform::TextLabel, ES_PaiMingShadow, "E_RankDi/ES_PaiMing/E_OutlineShadow")           \
    X(N, Platform::Node, ES_Name, "E_RankDi/ES_Name")                                            \
    X(E, Platform::TextLabel, ES_NameText, "E_RankDi/ES_Name/E_Text")                            \
    X(E, Platform::TextLabel, ES_NameShadow, "E_RankDi/ES_Name/E_OutlineShadow")                 \
    X(N, Platform::Node, ES_Score, "E_RankDi/ES_Score")                                          \
    X(E, Platform::TextLabel, ES_ScoreText, "E_RankDi/ES_Score/E_Text")                          \
    X(E, Platform::TextLabel, ES_ScoreShadow, "E_RankDi/ES_Score/E_OutlineShadow")               \
    X(E, Platform::Image, E_PlayerImage, "E_RankDi/E_Player")                                    \
    X(N, Platform::Node, ES_PlayerAdd, "E_RankDi/ES_PlayerAdd")                                  \
    X(E, Platform::TextLabel, ES_PlayerAddText, "E_RankDi/ES_PlayerAdd/E_Text")                  \
    X(E, Platform::TextLabel, ES_PlayerAddShadow, "E_RankDi/ES_PlayerAdd/E_OutlineShadow")
class ESRankViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESRankViewComponent)
    KIV_VIEW_ELEMENTS(ESRankViewComponent_ELEMENTS)
};

class ESRankSystem {
public:
    static ESRankViewComponent* View(ESRank& self) { return self.GetComponent<ESRankViewComponent>(); }
    KIV_WIDGET_IDLE_REGISTER(ESRank)
    static KivTask<> ShowWindowAsync(ESRank& self, Entity* context);
    static void Refresh(ESRank& self);
    // The place and score before the last race; the gain hidden.
    static void SetOldValue(ESRank& self);
    // The gain rises and fades, the score counts up, then the new place shows.
    static KivTask<> PlayChange(Ref<ESRank> self);
    static void SetScore(ESRank& self, int64_t score);
    // Both labels of a shadowed text.
    static void SetText(Platform::TextLabel* text, Platform::TextLabel* shadow, const std::string& value);

    class ESRankDestroySystem final : public DestroySystem<ESRank> {
    protected:
        void Destroy(ESRank& self) override;
    };
};

} // namespace Quarvel
