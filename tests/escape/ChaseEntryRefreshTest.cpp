// Offering or withdrawing the chase refreshes the main screen, whose race button carries the
// chase's dot.
#include "EscapeTestSupport.h"

#include "stages/view/ESSelectStageBtn.h"
#include "world/window/UIMain.h"

using namespace Quarvel;
using namespace EscapeTest;

namespace {

using ChaseEntryRefreshTest = EscapeFixture;

TEST_F(ChaseEntryRefreshTest, TheEntryShownOrHiddenRefreshesTheMainScreensRaceButton) {
    UIMain* main = UIMainSystem::Find(Current());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->View(), nullptr);
    ESSelectStageBtn* race = main->View()->SelectStageBtn();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->uiTransform);
    // The button refreshes to its stand-in state, hidden; showing it by hand tells a refresh apart.
    const struct {
        const char* name;
        void (*change)(CityEscapeComponent&);
    } cases[] = {
        {"offered", &CityEscapeComponentSystem::Show},
        {"withdrawn", &CityEscapeComponentSystem::Hide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        race->uiTransform->SetActive(true);
        c.change(Chase());
        EXPECT_FALSE(race->uiTransform->ActiveSelf()) << "the main screen was refreshed";
    }
    race->uiTransform->SetActive(true);
    CityEscapeComponentSystem::AddProgress(Chase(), 1);
    EXPECT_TRUE(race->uiTransform->ActiveSelf()) << "a meter that only grows leaves the screen alone";
}

} // namespace
