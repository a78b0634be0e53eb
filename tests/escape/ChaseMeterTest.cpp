// The entry meter: what fills it, the frame part's gate, the full meter and its timer's period.
#include "EscapeTestSupport.h"

#include "core/EntityEventSystem.h"
#include "core/TimerInvokeType.h"
#include "escape/CityEscapeHelper.h"
#include "merge/MergeEvents.h"
#include "stages/StageEvents.h"
#include "tables/Tables.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Quarvel;
using namespace EscapeTest;

namespace {

using Strings = std::vector<std::string>;

// Each test sets the chase component's state by hand, raises a source the way play does, then
// compares curProgress and the trace of published lines. Both are checked because a source could
// change the number without announcing it, or announce a change that did not happen.
class ChaseMeterTest : public EscapeFixture {
protected:
    void Publish(auto e) { EntityEventSystem::Instance()->Publish(Current(), std::move(e)); }
    // One of the meter's sources, as play raises it.
    struct Source {
        // Names the source in a failure's trace, since the sources run in loops.
        const char* name;
        std::function<void(ChaseMeterTest&)> raise;
        // A pointer to a config member rather than a number, so the expected amount is read from
        // the loaded config at the moment of the check.
        int32_t DocCityEscapeConfig::*amount;
    };
    // A won and a lost stage share one amount. The tick waits 60 seconds because that is the
    // timer's whole period, and a span of one period holds one tick wherever in the period it
    // begins.
    static std::vector<Source> Sources() {
        return {
            {"merge", [](ChaseMeterTest& t) { t.Publish(MergeItemEvent{}); }, &DocCityEscapeConfig::MergeProgress},
            {"stage win", [](ChaseMeterTest& t) { t.Publish(WinStageEvent{}); }, &DocCityEscapeConfig::ClearanceScheduleOneProgress},
            {"stage loss", [](ChaseMeterTest& t) { t.Publish(LoseStageEvent{}); }, &DocCityEscapeConfig::ClearanceScheduleOneProgress},
            {"timer tick", [](ChaseMeterTest& t) { t.Seconds(60); }, &DocCityEscapeConfig::TimeProgress},
        };
    }
    const DocCityEscapeConfig& Config() { return CityEscapeHelper::TbCityEscapeConfig(); }
};

TEST_F(ChaseMeterTest, BelowTheChaseLevelNothingFillsTheMeterAndTheEntryStaysShut) {
    for (const int32_t frame : {-1, FeatureLevel() - 1}) {
        SCOPED_TRACE(frame < 0 ? "no frame part" : "a frame part one level short");
        FitFrame(frame);
        // 40 leaves room below the full 100, so an amount added by mistake would show instead of
        // being cut off.
        Chase().curProgress = 40;
        for (const Source& source : Sources()) {
            SCOPED_TRACE(source.name);
            Trace().clear();
            source.raise(*this);
            EXPECT_EQ(Chase().curProgress, 40);
            EXPECT_EQ(Trace(), Strings{}) << "nothing is published";
        }
        EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*Chase().reappearTimer)) << "the timer keeps ticking";
        // Set by hand, as the meter is not full here; this leaves the frame level as the one
        // condition that can refuse entry.
        Chase().canShow = true;
        EXPECT_FALSE(CityEscapeComponentSystem::CanEnter(Chase())) << "offered, but the frame is short";
        // Taken back so that the next round, and the check after the loop, begin without an offer.
        Chase().canShow = false;
    }
    // Exactly the feature level is enough: one below refuses, the level itself admits once the
    // offer stands.
    FitFrame(FeatureLevel());
    EXPECT_FALSE(CityEscapeComponentSystem::CanEnter(Chase())) << "at the level, but not offered";
    Chase().canShow = true;
    EXPECT_TRUE(CityEscapeComponentSystem::CanEnter(Chase()));
}

TEST_F(ChaseMeterTest, AtTheChaseLevelEachSourceAddsItsAmount) {
    FitFrame(FeatureLevel());
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        // Put back for each source, so the amounts do not pile up toward the cap.
        Chase().curProgress = 40;
        Trace().clear();
        source.raise(*this);
        const int32_t expected = 40 + Config().*source.amount;
        EXPECT_EQ(Chase().curProgress, expected);
        // One line carrying the new total, not the amount added; a source that published twice
        // would fail here.
        EXPECT_EQ(Trace(), Strings{"progress " + std::to_string(expected)});
    }
}

TEST_F(ChaseMeterTest, TheLastAmountStopsAtTheFullMeterAndOffersTheChaseOnce) {
    FitFrame(FeatureLevel());
    // The numbers below rest on this: 95 + 10 would be 105 and is cut to 100.
    ASSERT_EQ(Chase().maxProgress, 100);
    Chase().curProgress = 95;
    CityEscapeComponentSystem::AddProgress(Chase(), 10);
    EXPECT_EQ(Chase().curProgress, 100);
    EXPECT_TRUE(Chase().canShow);
    EXPECT_TRUE(CityEscapeComponentSystem::CanEnter(Chase()));
    // The order counts: the offer is published before the progress that caused it.
    EXPECT_EQ(Trace(), (Strings{"entry 100 offered", "progress 100"}));
    EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*Chase().reappearTimer)) << "the show restarts the period";

    // A full meter takes nothing more, from any source.
    Trace().clear();
    CityEscapeComponentSystem::AddProgress(Chase(), 5);
    // The last source lets a whole timer period pass, so a tick on a full meter is covered too.
    for (const Source& source : Sources()) source.raise(*this);
    EXPECT_EQ(Chase().curProgress, 100);
    EXPECT_EQ(Trace(), Strings{});
}

// The fraction is cut, not rounded: 2.7 seconds become 2, so 2000 ms. Less than a second, a
// negative, a non-finite value or one too large for the conversion gives 0; C++ leaves an
// unchecked cast of such a float to an integer undefined.
TEST_F(ChaseMeterTest, TheTimersPeriodIsTheWholeSecondsOfItsSetting) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float seconds;
        int64_t period;
    } cases[] = {
        {90.7f, 90000}, {2.7f, 2000}, {60.0f, 60000}, {1.0f, 1000},
        // The timer block's default second.
        {0.5f, 0}, {0.0f, 0}, {-3.0f, 0}, {infinity, 0}, {-infinity, 0}, {std::nanf(""), 0}, {1.0e30f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CityEscapeComponentSystem::ReappearPeriod(c.seconds), c.period) << c.seconds;

    // The running timer: the shipped minute, ticking on the unscaled clock.
    ASSERT_TRUE(WrapRepeatedTimerSystem::HasTimer(*Chase().reappearTimer));
    EXPECT_EQ(Chase().reappearTimer->period, 60000);
    EXPECT_EQ(Chase().reappearTimer->timerInvokeType, TimerInvokeType::CityEscapeTimer);
    // Needed before the first tick, because a tick below the level adds nothing.
    FitFrame(FeatureLevel());
    Chase().curProgress = 0;
    // One second short of the period adds nothing and the next second brings the tick, which also
    // shows that no time had passed on the timer before this.
    Seconds(59);
    EXPECT_EQ(Chase().curProgress, 0);
    Seconds(1);
    EXPECT_EQ(Chase().curProgress, Config().TimeProgress);
    // A second full period shows that the timer repeats.
    Seconds(60);
    EXPECT_EQ(Chase().curProgress, 2 * Config().TimeProgress);
}

} // namespace
