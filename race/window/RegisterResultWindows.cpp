/*
 * Tells the type registry in one call which entities, views, event handlers and destroy system
 * make up the two windows. A window's view and its event handler are entered under the same name,
 * UI_GameOver or UI_Rank, so a rename has to touch both.
 */
#include "race/window/RegisterResultWindows.h"

#include "core/TypeRegistry.h"
#include "race/view/ESFensShuJiSuan.h"
#include "race/view/ESRank.h"
#include "race/view/ESRankRewardProgress.h"
#include "race/window/UIGameOver.h"
#include "race/window/UIRank.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

void RegisterResultWindows(TypeRegistry& r) {
    r.Entity<GameOverContext>();
    r.Entity<UIGameOver>();
    RegisterWindowView<UIGameOverViewComponent>(r, "UI_GameOver");
    r.Attribute<AUIEventAttribute, UIGameOverEventHandler>(UIGameOver::StaticType(), "UI_GameOver");
    RegisterWidgetView<ESFensShuJiSuan, ESFensShuJiSuanViewComponent>(r);
    r.Event<WinStageEventShowUI>();
    r.Event<LoseStageEventShowUI>();
    r.Entity<UIRank>();
    RegisterWindowView<UIRankViewComponent>(r, "UI_Rank");
    r.Attribute<AUIEventAttribute, UIRankEventHandler>(UIRank::StaticType(), "UI_Rank");
    RegisterWidgetView<ESRank, ESRankViewComponent>(r, "ui/objects/ES_Rank");
    // The rank widget is the one entry here with a destroy system of its own.
    r.System<ESRankSystem::ESRankDestroySystem>();
    RegisterWidgetView<ESRankRewardProgress, ESRankRewardProgressViewComponent>(r);
}

} // namespace Quarvel
