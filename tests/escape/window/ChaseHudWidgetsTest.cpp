// The chase window's widgets in play: the place rows, the tips of cars off the screen, the score
// popups, the countdown's sounds and lights, and the speed-up button.
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "escape/OffScreenPointer.h"
#include "escape/PlayerController.h"
#include "escape/ScoreType.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "tables/Tables.h"
#include "escape/CityEscapeHelper.h"
#include "ChaseHudFixture.h"

#include <algorithm>
#include <vector>

using namespace Quarvel;

namespace {

using ChaseHudWidgetsTest = EscapeTest::ChaseHudFixture;

// Drives an open chase window by setting the state its widgets read, then either calling the
// system's refresh directly or waiting on the game's clock. Results are read back from node
// activity, label texts, parents in the scene and recorded sounds. The hud, its view, the level
// and the manager come from the fixture, with the countdown still running when a test begins.
// Tests that need standing cars therefore do their work before the go or stop the countdown, while
// others wait past its five seconds. Rows, tips and popups sit on pooled objects, so their tests
// also follow each object back to the pool.
UnitEscapeView* CarView(Unit* unit) { return unit == nullptr ? nullptr : unit->GetComponent<UnitEscapeView>(); }

// Compares the entity type by address, so just children of exactly that type count, and disposed
// ones still in the list are left out.
int ChildrenOf(Entity& parent, const EntityType& type) {
    int n = 0;
    for (Entity* child : parent.Children())
        if (&child->GetEntityType() == &type && !child->IsDisposed()) ++n;
    return n;
}

// A missing label gives a readable marker, so a comparison with an expected text fails with a
// message and does not crash.
std::string TextOf(Platform::TextLabel* label) { return label == nullptr ? "<none>" : label->Text(); }

TEST_F(ChaseHudWidgetsTest, RowsStandByCoveredDistanceAndATieKeepsThePlayerFirst) {
    Unit* player = CityEscapeViewSystem::Of(level)->playerUnit.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(level->npcList.size(), 3u) << "the table below is for three rivals";
    // The items list keeps a fixed order, the player and then the rivals, while Ranks holds the
    // same rows by place. The order table below maps one onto the other.
    ASSERT_EQ(hud->items.size(), 4u);
    EXPECT_EQ(hud->items[0]->data.Get(), player) << "the player's row first";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(hud->items[i + 1]->data.Get(), level->npcList[i].get()) << "rivals in matching order";
    for (size_t i = 0; i < 4; ++i) {
        ESEscapeRankViewComponent* row = ESEscapeRankSystem::View(*hud->items[i]);
        EXPECT_EQ(Shown(&row->E_PlayerRankBg()->GetNode()), i == 0) << i;
        EXPECT_EQ(Shown(&row->E_NpcRankBg()->GetNode()), i != 0) << i;
        EXPECT_TRUE(Shown(row->EG_Escape())) << "the portrait loaded";
        EXPECT_FALSE(TextOf(row->E_Name()).empty()) << i;
    }
    EXPECT_FALSE(Shown(view->EG_Rank())) << "the places show from the go";

    // The cars stand until the go: put them where the table says.
    struct Case {
        float covered[4]; // player, rival 0, rival 1, rival 2
        size_t order[4];  // rows by place, as indices of items
    };
    // In the first case rival 2 leads with 50 and rival 0 follows with 30. The player and rival 1
    // tie at 10 and the player goes first, which gives items 3, 1, 0, 2. With all four equal, the
    // matching order stays.
    for (const Case& c : {Case{{10, 30, 10, 50}, {3, 1, 0, 2}}, Case{{5, 5, 5, 5}, {0, 1, 2, 3}}, Case{{40, 10, 20, 30}, {0, 3, 2, 1}}}) {
        for (size_t i = 0; i < 4; ++i) {
            UnitEscapeView* car = CarView(hud->items[i]->data.Get());
            ASSERT_TRUE(car != nullptr && car->car);
            const Platform::Vec3 at = car->car->Position();
            // Covered distance counts from the car's own start offset, so the offset is added to
            // the table's value. Setting x to the bare value would rank the cars by where they
            // started as well.
            UnitEscapeViewSystem::SetPosition(*car, car->car->offset.x + c.covered[i], at.y, at.z);
        }
        // Called directly, so no frame runs between placing the cars and reading the rows.
        UICityEscapeSystem::UpdateRank(*hud);
        for (size_t p = 0; p < 4; ++p) {
            ESEscapeRank* row = hud->Ranks[p];
            // Ranks must point at the very rows in items: ranking reorders the existing rows and
            // does not make new ones.
            EXPECT_EQ(row, hud->items[c.order[p]].get()) << "place " << p + 1;
            EXPECT_EQ(TextOf(ESEscapeRankSystem::View(*row)->E_Rnak()), std::to_string(p + 1));
            EXPECT_EQ(row->obj->GetSiblingIndex(), static_cast<int>(p)) << "the rows stand in place order";
        }
    }
    // Half a second past the five-second countdown, which has been running since the window
    // opened.
    Wait("5.5");
    EXPECT_TRUE(Shown(view->EG_Rank()));
    EXPECT_TRUE(Shown(view->EG_Tips()));
}

TEST_F(ChaseHudWidgetsTest, EachRivalHasOneTipOnItsOwnBackgroundAndAHideGivesEveryObjectBack) {
    ASSERT_EQ(hud->tips.size(), level->npcList.size());
    for (size_t i = 0; i < level->npcList.size(); ++i) {
        Unit* rival = level->npcList[i].get();
        ESEscapeTip* tip = UICityEscapeSystem::TipOf(*hud, *rival);
        ASSERT_NE(tip, nullptr) << i;
        ESEscapeTipViewComponent* tipView = ESEscapeTipSystem::View(*tip);
        // The first five children are the backgrounds, and the rival's index in the level's list
        // picks the one that is shown. The other four must be off.
        Platform::Node* bg = tipView->EG_TipBg();
        ASSERT_GE(bg->ChildCount(), 6u) << "five backgrounds and the mark";
        for (size_t k = 0; k < 5; ++k) EXPECT_EQ(Shown(bg->Child(k)), k == i) << "rival " << i << " background " << k;
        EXPECT_TRUE(Shown(tipView->ES_Name())) << "rivals' tips carry the name";
        EXPECT_EQ(TextOf(tipView->ES_NameText()), TextOf(tipView->ES_NameShadow()));
        // The window's tip and the car's pointer share one node. The pointer moves it and the tip
        // writes on it, so both ends have to be set and cleared together.
        EXPECT_EQ(CarView(rival)->waypoint->escapeTip.Get(), tip->obj.Get()) << "the car's pointer places it";
    }

    // A second tip for a car that has one: none is made.
    Unit* first = level->npcList[0].get();
    // Children are counted as well as the tips map, which would not reveal a tip that was created
    // but never entered there.
    const int before = ChildrenOf(*hud, ESEscapeTip::StaticType());
    UnitEscapeViewSystem::LoadTip(*CarView(first), 4, false);
    // Gives a load that spreads over several frames time to finish, so that a late second tip
    // would be counted.
    Wait("0.5");
    EXPECT_EQ(ChildrenOf(*hud, ESEscapeTip::StaticType()), before);
    EXPECT_EQ(hud->tips.size(), level->npcList.size());
    EXPECT_TRUE(Shown(ESEscapeTipSystem::View(*UICityEscapeSystem::TipOf(*hud, *first))->ES_Name())) << "the first tip is kept as it was";

    // A car's tip goes with the car; after the finish none comes back.
    UICityEscapeSystem::DisposeTip(*hud, *first);
    EXPECT_EQ(UICityEscapeSystem::TipOf(*hud, *first), nullptr);
    EXPECT_EQ(CarView(first)->waypoint->escapeTip.Get(), nullptr);
    // With the first tip gone the car could take a new one, so it is the finish alone that makes
    // the next load do nothing.
    UICityEscapeSystem::Finish(*hud);
    UnitEscapeViewSystem::LoadTip(*CarView(first), 0, true);
    Wait("0.5");
    EXPECT_EQ(UICityEscapeSystem::TipOf(*hud, *first), nullptr) << "no tip once the run is over";

    // The nodes are collected before the hide, because hiding empties items and tips and they
    // could not be reached through them afterwards.
    std::vector<Platform::Handle<Platform::Node>> objects;
    for (const Ref<ESEscapeRank>& row : hud->items) objects.emplace_back(row->obj.Get());
    for (const auto& entry : hud->tips) objects.emplace_back(entry.second->obj.Get());
    UIComponentSystem::HideWindow(Windows(), &UICityEscape::StaticType());
    EXPECT_TRUE(hud->items.empty() && hud->tips.empty());
    EXPECT_EQ(ChildrenOf(*hud, ESEscapeTip::StaticType()) + ChildrenOf(*hud, ESEscapeRank::StaticType()), 0);
    for (const auto& object : objects) {
        // The handle must still be valid: the objects are kept for reuse and not destroyed with
        // the window.
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->ActiveSelf()) << object->Name() << " is back in the pool";
        EXPECT_EQ(object->Parent()->Name(), SceneObjectPoolContainer::RootName);
    }
    for (const Ref<Unit>& rival : level->npcList) EXPECT_EQ(CarView(rival.get())->waypoint->escapeTip.Get(), nullptr) << "the pointers let go of the returned tips";
}

TEST_F(ChaseHudWidgetsTest, ATipReadsItsCarsDistanceAndSide) {
    Unit* rival = level->npcList[0].get();
    ESEscapeTip* tip = UICityEscapeSystem::TipOf(*hud, *rival);
    ASSERT_NE(tip, nullptr);
    OffScreenPointer* pointer = CarView(rival)->waypoint.Get();
    ASSERT_TRUE(pointer != nullptr && pointer->distCalTarget);
    ESEscapeTipViewComponent* tipView = ESEscapeTipSystem::View(*tip);
    const float mark = CityEscapeHelper::TbCityEscapeConfig().TipGanTanHaoShowDistance;
    // The case behind the player uses a distance of 1. With the limit above that, only the car's
    // side can be what hides its exclamation.
    ASSERT_GT(mark, 1);
    struct Case {
        float gap; // the rival's x less the player's
        float distance;
        const char* text;
        float facing;
        bool exclamation;
    };
    // A gap of 0 counts as ahead, so the tip faces 1 there and the mark depends on distance alone.
    // At -2 the background is mirrored to -1 and the mark stays off although the car is close. The
    // last case lies one past the configured limit, so its text depends on the table and is left
    // blank.
    for (const Case& c : {Case{2, 4.96f, "5.0m", 1, true}, Case{0, 12.9f, "12m", 1, 12.9f <= mark}, Case{-2, 1, "1.0m", -1, false},
                          Case{3, mark + 1, "", 1, false}}) {
        UnitEscapeView* car = CarView(rival);
        const Platform::Vec3 player = pointer->distCalTarget->Position();
        UnitEscapeViewSystem::SetPosition(*car, player.x + c.gap, car->car->Position().y, car->car->Position().z);
        // Distance and side are separate inputs: the text comes from the pointer's stored
        // distance, the facing from the two cars' x. They need not agree here, and Refresh is
        // called before a frame can write the distance anew.
        pointer->distance = c.distance;
        ESEscapeTipSystem::Refresh(*tip);
        // An empty text means that the case checks just the shadow, side and mark.
        if (c.text[0] != '\0') {
            EXPECT_EQ(TextOf(tipView->ES_DistanceText()), c.text);
        }
        EXPECT_EQ(TextOf(tipView->ES_DistanceShadow()), TextOf(tipView->ES_DistanceText()));
        EXPECT_FLOAT_EQ(tipView->EG_TipBg()->LocalScale().x, c.facing) << c.gap;
        EXPECT_EQ(Shown(tipView->EG_GanTanHao()), c.exclamation) << c.gap << " " << c.distance;
    }
}

TEST_F(ChaseHudWidgetsTest, PopupsLeaveOldestFirstAndGoBackToThePool) {
    hud->isShow = false; // the countdown stops: the cars stand and score nothing of their own
    UICityEscapeSystem::ShowScoreTip(*hud, static_cast<int>(ScoreType::Perfect), 200);
    Wait("1");
    UICityEscapeSystem::ShowScoreTip(*hud, static_cast<int>(ScoreType::Great), 100);
    Wait("0.2");
    // The queue runs from oldest to newest, so index 0 is the popup that has to leave first.
    ASSERT_EQ(hud->scoreTipQueue.size(), 2u);
    // These references keep both popups at hand after the queue drops them, so that their disposal
    // can be asked about.
    Ref<ESScoreTip> older = hud->scoreTipQueue[0], newer = hud->scoreTipQueue[1];
    EXPECT_EQ(TextOf(ESScoreTipSystem::View(*older)->E_Desc()), "Perfect dodge");
    EXPECT_EQ(TextOf(ESScoreTipSystem::View(*older)->E_Score()), "200");
    EXPECT_EQ(TextOf(ESScoreTipSystem::View(*newer)->E_Desc()), "Dodge");
    EXPECT_EQ(older->obj->GetComponent<Platform::Animator>()->CurrentState(), "Fade") << "a newer popup moves the open ones on";
    EXPECT_EQ(older->obj->Parent(), view->EG_ScoreTip());
    // Taken while the popups are alive, since their objects are looked for in the pool after the
    // popups themselves are disposed.
    Platform::Handle<Platform::Node> olderObject(older->obj.Get()), newerObject(newer->obj.Get());

    // Each popup has its own five seconds. The second one hurries the first into its fade but
    // neither extends nor shortens the time of either.
    Wait("4.5"); // 5.7 s after the first, 4.7 s after the second
    EXPECT_TRUE(older->IsDisposed());
    EXPECT_FALSE(newer->IsDisposed()) << "the newer one stays its five seconds";
    ASSERT_EQ(hud->scoreTipQueue.size(), 1u);
    EXPECT_EQ(hud->scoreTipQueue.front().get(), newer.get());
    EXPECT_EQ(olderObject->Parent()->Name(), SceneObjectPoolContainer::RootName);
    // Now 5.7 s after the second popup, which is past its own five seconds.
    Wait("1");
    EXPECT_TRUE(newer->IsDisposed());
    EXPECT_TRUE(hud->scoreTipQueue.empty());
    EXPECT_EQ(newerObject->Parent()->Name(), SceneObjectPoolContainer::RootName);
}

TEST_F(ChaseHudWidgetsTest, TheCountdownBeepsFiveTimesAndGoesWithTheCrowdAndTheLights) {
    const Platform::AudioRecorder& sounds = Platform::AudioRecorder::Instance();
    EXPECT_EQ(sounds.Count(Platform::AudioEvent::Play, "ui/audio/SFX_Crowd"), 1u);
    // A missing skeleton gives null here, so the assertion below stops the test before the entry
    // is read.
    const Platform::AnimationState::TrackEntry* lights = hud->skeletonGraphic ? hud->skeletonGraphic->GetAnimationState()->GetCurrent(0) : nullptr;
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->animation, "DJS");
    EXPECT_FALSE(lights->loop);
    EXPECT_GE(hud->countDown, 1);
    // Starts from whatever count is showing, because opening the window may already have used up
    // part of the countdown.
    std::vector<int> shown{hud->countDown};
    // Sixty steps of a tenth bound the wait to six seconds, so a countdown that never reaches zero
    // fails the test and does not hang it.
    for (int i = 0; i < 60 && hud->countDown != 0; ++i) {
        Wait("0.1");
        if (hud->countDown != shown.back()) shown.push_back(hud->countDown);
    }
    EXPECT_EQ(shown.back(), 0);
    // From a first count of 4, for example, the list must be 4, 3, 2, 1, 0, which is five entries.
    // A skipped number would make it shorter.
    EXPECT_EQ(shown.size(), static_cast<size_t>(shown.front() + 1)) << "every count on its way down, then the go";
    // The recorder's count also covers beeps played before the sampling began, so it is five
    // whatever count was seen first.
    EXPECT_EQ(sounds.Count(Platform::AudioEvent::Play, "ui/audio/SFX_CountDown"), 5u);
    EXPECT_EQ(sounds.Count(Platform::AudioEvent::Play, "ui/audio/SFX_CountDownGo"), 1u);
    EXPECT_TRUE(manager->isStart);
}

TEST_F(ChaseHudWidgetsTest, TheSpeedUpButtonDrawsTheBagAndItsTapWaitsForTheGo) {
    ESEscapeSpeedUpBtn* button = view->ES_EscapeSpeedUpBtn();
    ASSERT_NE(button, nullptr);
    ESEscapeSpeedUpBtnViewComponent* drawn = ESEscapeSpeedUpBtnSystem::View(*button);
    ASSERT_NE(drawn, nullptr);
    EntityScene& current = *UnitHelper::GetCurrentScene(*hud);
    const int32_t prop = ItemHelper::LoadedTables().TbItemConfig.SpeedUpItemId;
    // The bag need not be empty at the start, so all later counts are relative to this one.
    const int32_t had = BagHelper::GetPropCount(current, prop);
    // Two are added so that one is still left after the use below and the label has a count to
    // show.
    ASSERT_TRUE(BagHelper::Add(current, prop, 2));
    Wait("0.1");
    const std::string count = "x" + std::to_string(had + 2);
    EXPECT_EQ(TextOf(drawn->ES_NumText()), count);
    EXPECT_EQ(TextOf(drawn->ES_NumShadow()), count);
    EXPECT_EQ(TextOf(drawn->ES_ValueText()), "Boost +50%");
    EXPECT_TRUE(Shown(&drawn->E_Button()->GetNode()));
    // The advert offer stays hidden while the bag holds the item.
    EXPECT_FALSE(Shown(drawn->EG_AdGet()));

    // The button is visible and takes the tap, but before the start the tap must neither spend an
    // item nor be kept for later.
    drawn->E_Button()->onClick.Invoke();
    Wait("0.1");
    EXPECT_EQ(BagHelper::GetPropCount(current, prop), had + 2) << "no use before the go";
    // Outlasts the rest of the countdown, so the same tap is now expected to work.
    Wait("6");
    ASSERT_TRUE(manager->isStart);
    drawn->E_Button()->onClick.Invoke();
    Wait("0.2");
    // Exactly one item is gone, which also shows that the early tap was not carried out after the
    // go.
    EXPECT_EQ(BagHelper::GetPropCount(current, prop), had + 1);
    EXPECT_GT(manager->playerController->speedUpResetTime, 0);
    EXPECT_GT(drawn->ES_ProgressBarFill()->FillAmount(), 0) << "the bar shows the speed-up's time left";
    EXPECT_EQ(TextOf(drawn->ES_NumText()), "x" + std::to_string(had + 1));
}

} // namespace
