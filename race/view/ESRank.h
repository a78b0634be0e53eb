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
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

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
};

#define ESRankViewComponent_ELEMENTS(X)                                         \
    X(E, Platform::Image, E_RankDiImage, "E_RankDi")                           \
    X(E, Platform::Image, E_PlayerBgImage, "E_RankDi/E_PlayerBg")              \
    X(E, Platform::Image, E_RankICONImage, "E_RankDi/E_RankICON")              \
    X(ES, ::Quarvel::ESTextWithShadow, ES_PaiMing, "E_RankDi/ES_PaiMing")      \
    X(ES, ::Quarvel::ESTextWithShadow, ES_Name, "E_RankDi/ES_Name")            \
    X(ES, ::Quarvel::ESTextWithShadow, ES_Score, "E_RankDi/ES_Score")          \
    X(E, Platform::Image, E_PlayerImage, "E_RankDi/E_Player")                  \
    X(ES, ::Quarvel::ESTextWithShadow, ES_PlayerAdd, "E_RankDi/ES_PlayerAdd")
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

    class ESRankDestroySystem final : public DestroySystem<ESRank> {
    protected:
        void Destroy(ESRank& self) override;
    };
};

} // namespace Quarvel
