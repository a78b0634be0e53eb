// The chase's entry button on the chapter map: shown exactly while the chase can be entered,
// the level's name and coins, the guide finger until the first selection, which opens the
// matching window; later visits of the map keep the first binding.
#include "../EscapeTestSupport.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "escape/CityEscapeHelper.h"
#include "escape/view/CityEscapeComponentView.h"
#include "escape/view/ESEscapeBtn.h"
#include "escape/window/UIEscapeMatch.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "stages/MapHelper.h"
#include "stages/view/MapView.h"
#include "tables/L10NHelper.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "core/ClientSceneManagerComponent.h"

#include <string>

using namespace Quarvel;
using namespace EscapeTest;

namespace {

// Drives the chase entry on the real chapter map. ShowEntry enters the map, shows the entry on the
// current map object and returns its button; tests then change the car's frame or the chase's
// offer and read what the button shows. The helpers treat missing, disposed and inactive objects
// alike as not shown, so a check needs no knowledge of how the button hides something. The map has
// to be entered first, because the entry is shown on the map's object.
class ESEscapeBtnTest : public EscapeFixture {
protected:
    // The chapter map entered and the chase entry shown on it, as the race button does.
    ESEscapeBtn& ShowEntry() {
        KivTask<> entered = MapHelper::EnterMap(Ref<EntityScene>(Current()), TableConfigComponent::Instance->tables->TbStageConfig.ChapterMapId);
        for (int i = 0; i < 120 && !entered.IsCompleted(); ++i) game.RunFrames(1);
        // The checks in this helper are EXPECT because ASSERT can only be used in functions that
        // return void, and this one returns the button.
        EXPECT_TRUE(entered.IsCompleted());
        entered.GetResult();
        KivTask<> shown = CityEscapeComponentViewSystem::Show(Ref<CityEscapeComponentView>(View()), MapViewSystem::GetCurrentObject(Current()));
        game.RunFrames(2);
        EXPECT_TRUE(shown.IsCompleted());
        EXPECT_TRUE(View().esEscapeBtn);
        return *View().esEscapeBtn;
    }
    CityEscapeComponentView& View() { return *Chase().GetComponent<CityEscapeComponentView>(); }
    // A button without a view component, one without a transform and one whose transform is
    // inactive all count as hidden.
    static bool Shown(ESEscapeBtn& button) {
        ESEscapeBtnViewComponent* view = ESEscapeBtnSystem::View(button);
        return view != nullptr && view->uiTransform && view->uiTransform->ActiveSelf();
    }
    static bool HasFinger(ESEscapeBtn& button) { return button.beginnerGuideFingerView && !button.beginnerGuideFingerView->IsDisposed(); }
    // Counts the live fingers among the button's children. The button's own reference can hold
    // just one, so a duplicate would go unnoticed if only HasFinger were asked.
    static int Fingers(const ESEscapeBtn& button) {
        int n = 0;
        if (const ChildMap* children = button.ChildrenOrNull())
            for (Entity* child : *children) n += dynamic_cast<BeginnerGuideFingerView*>(child) != nullptr && !child->IsDisposed() ? 1 : 0;
        return n;
    }
    GameStatsComponent& Stats() { return *UnitHelper::GetMyGameStats(Chase()); }
    UIComponent& Windows() { return *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>(); }
};

TEST_F(ESEscapeBtnTest, ShownExactlyWhileTheChaseCanBeEntered) {
    ESEscapeBtn& button = ShowEntry();
    // The table takes away one condition at a time: a missing frame, a frame one below the
    // required level, and a missing offer each keep the button hidden. Only the fitting frame
    // together with the offer shows it.
    const struct {
        const char* name;
        int32_t frame; // -1: no frame part
        bool offered;
        bool shown;
    } cases[] = {
        {"no frame part, not offered", -1, false, false},
        {"offered, no frame part", -1, true, false},
        {"offered, frame below the chase level", FeatureLevel() - 1, true, false},
        {"offered, frame at the chase level", FeatureLevel(), true, true},
        {"frame at the level, withdrawn", FeatureLevel(), false, false},
    };
    // The cases share one button and run in order, each starting from the state the last one left.
    // The final case therefore withdraws an offer from a button that is visible, and checks that
    // it disappears.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FitFrame(c.frame);
        // The offer and the withdrawal publish the event that refreshes the entry.
        if (c.offered) CityEscapeComponentSystem::Show(Chase());
        else CityEscapeComponentSystem::Hide(Chase());
        // The rule and the button are compared with the same expected value, so a button that
        // misses its refresh fails even when the rule answers correctly.
        EXPECT_EQ(CityEscapeComponentSystem::CanEnter(Chase()), c.shown);
        EXPECT_EQ(Shown(button), c.shown);
    }
}

TEST_F(ESEscapeBtnTest, TheButtonReadsTheLevelAndItsCoinsAndShowsOnlyTheUnselectedFace) {
    // Frame and offer are set before the entry is shown, so the button is already allowed at its
    // first binding and no later refresh is needed to reveal it.
    FitFrame(FeatureLevel());
    CityEscapeComponentSystem::Show(Chase());
    ESEscapeBtn& button = ShowEntry();
    ASSERT_TRUE(Shown(button));
    ESEscapeBtnViewComponent& view = *ESEscapeBtnSystem::View(button);
    const DocCityEscape& row = CityEscapeComponentSystem::GetCurrent(Chase())->DocData();
    // The coin text below reads the first reward, and front on an empty list is undefined.
    ASSERT_FALSE(row.WinRewards.empty());
    EXPECT_EQ(view.E_UnSelectLevelText()->Text(), L10NHelper::GetValue(row.Name));
    EXPECT_EQ(view.E_SelectLevelText()->Text(), L10NHelper::GetValue(row.Name));
    // The amount goes through the localised coin format, so the expected text is built the same
    // way and holds in whichever language is loaded.
    EXPECT_EQ(view.E_SaiBiNumText()->Text(), L10NHelper::GetValueParam("字体格式/赛币", {std::to_string(row.WinRewards.front().Count)}));
    EXPECT_TRUE(view.E_UnSelectBtnButton()->GetNode().ActiveSelf());
    // The casts give the different widget types one common pointer type, which the braced list
    // needs.
    for (Platform::Component* hidden : {static_cast<Platform::Component*>(view.EG_Select()), static_cast<Platform::Component*>(view.E_PreImage()),
                                        static_cast<Platform::Component*>(view.E_BlckImage())})
        EXPECT_FALSE(hidden->GetNode().ActiveSelf()) << hidden->GetNode().Name();

    // A second visit of the map keeps the first binding.
    ESEscapeBtn* first = &button;
    // ShowEntry enters the map again, and the equal address proves that the button was kept and
    // not built anew.
    EXPECT_EQ(&ShowEntry(), first);
    EXPECT_TRUE(View().isLoad);
}

TEST_F(ESEscapeBtnTest, TheFingerPointsUntilTheFirstSelectionWhichOpensTheMatchingWindow) {
    FitFrame(FeatureLevel());
    CityEscapeComponentSystem::Show(Chase());
    ESEscapeBtn& button = ShowEntry();
    // The finger depends on this saved flag, so the test is meaningful only if it starts out
    // unset.
    ASSERT_FALSE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasEnterEscape));
    EXPECT_TRUE(HasFinger(button));
    ESEscapeBtnSystem::Refresh(button);
    EXPECT_TRUE(HasFinger(button));
    EXPECT_EQ(Fingers(button), 1) << "a refresh adds no second finger";

    ESEscapeBtnViewComponent& view = *ESEscapeBtnSystem::View(button);
    // Invokes the click handler directly, with no pointer input; the frames after it give the
    // window time to open.
    view.E_UnSelectBtnButton()->onClick.Invoke();
    game.RunFrames(30);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(Stats(), GameStatsType::HasEnterEscape));
    EXPECT_FALSE(HasFinger(button));
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(Windows(), &UIEscapeMatch::StaticType()));
    CityEscape& level = *CityEscapeComponentSystem::GetCurrent(Chase());
    // Opening the window has also drawn the opponents: the level now has its enemy and as many
    // other cars as the chase table asks for.
    EXPECT_TRUE(level.enemyUnit) << "the selection matched the level";
    EXPECT_EQ(level.npcList.size(), static_cast<size_t>(CityEscapeHelper::TbCityEscapeConfig().NpcNum));
    // With the flag saved, a refresh takes the other path from the one above and must not bring
    // the finger back.
    ESEscapeBtnSystem::Refresh(button);
    EXPECT_FALSE(HasFinger(button)) << "the finger is gone for good";
}

} // namespace
