// The guarded screen switch on the booted game: cover, change, reveal, and every way the change
// or the reveal can fail ending in the idle world, uncovered; the quit stopping it mid-way.
#include "../GenericWindowFixture.h"

#include "core/CurrentScenesComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/window/UIMerge.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"
#include "world/window/UIMain.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <stdexcept>
#include <string>

using namespace Quarvel;
using namespace uitest;

namespace {

// How a change away from the idle world can end. CallThrows fails in the call itself, before there
// is a task; Throws and ThrowsAfterAWait fail inside the coroutine, before and after its wait;
// NotThere completes with false; BreaksTheReveal and Arrives both complete with true.
enum class Ending { CallThrows, Throws, ThrowsAfterAWait, NotThere, BreaksTheReveal, Arrives };

World* CurrentWorld() {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
    return current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current);
}

// A change away from the idle world, as the ways to the other screens start: the main screen,
// the board and the world go; then it ends as asked.
KivTask<bool> Away(Ref<UIComponent> ui, Ending ending, bool* waited) {
    UIComponentSystem::HideWindow(*ui, &UIMain::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIMerge::StaticType());
    if (World* world = CurrentWorld()) WorldSystem::Hide(*world);
    if (ending == Ending::Throws) throw std::runtime_error("the destination broke");
    // The wait runs on the unscaled timer. The flag is set only past it, so a test can tell a
    // change that was stopped inside the wait from one that went on.
    co_await ScaleTimerComponentSystem::WaitAsync(TimeScaleComponent::Instance->UnscaleTimerComponent, 200);
    *waited = true;
    if (ending == Ending::ThrowsAfterAWait) throw std::runtime_error("the destination broke later");
    // Closing the loading window and removing its path entry leaves the reveal with nothing to
    // show. The change still returns true, so the failure comes from the reveal and not from the
    // change.
    if (ending == Ending::BreaksTheReveal) {
        UIComponentSystem::CloseWindow(*ui, &UIGameLoading::StaticType());
        ui->windowIdPaths.Remove(&UIGameLoading::StaticType());
    }
    co_return ending != Ending::NotThere;
}

class ScreenSwitchTest : public GenericWindowTest {
protected:
    KivTask<bool> Switch(Ending ending) {
        Ref<UIComponent> ui(&UI());
        if (ending == Ending::CallThrows)
            return ScreenSwitch::Run(ui, []() -> KivTask<bool> { throw std::runtime_error("no way there"); });
        // Away takes its arguments by value, so its coroutine frame has its own copies and does
        // not depend on the lambda's captures during the wait. Just the flag is reached through a
        // pointer.
        bool* waited = &this->waited;
        return ScreenSwitch::Run(ui, [ui, ending, waited] { return Away(ui, ending, waited); });
    }
    // Both halves of the transition and the change, with time to spare.
    bool Finish(KivTask<bool>& task) {
        for (int i = 0; i < 200 && !task.IsCompleted(); ++i) game.RunFrames(1);
        EXPECT_TRUE(task.IsCompleted());
        // The result is read only from a completed task. One still running after 200 frames fails
        // the expectation above and counts as false.
        return task.IsCompleted() && task.GetResult();
    }
    // True when the topmost node at the target's screen point is the target or a descendant of it.
    // The walk up the parents is needed because a press may land on a child image or label; a
    // cover lying on top leads up another branch and gives false.
    bool Reachable(Platform::Node* node) {
        Platform::PointerRouter& pointers = game.Host().Pointers();
        for (Platform::Node* n = pointers.TopmostAt(pointers.ScreenPointOf(*node)); n != nullptr; n = n->Parent())
            if (n == node) return true;
        return false;
    }
    // Nothing of the transition is left on the screen.
    void ExpectUncovered() {
        EXPECT_FALSE(Visible<UIGameLoading>());
        // The window may be unloaded or just hidden. If it is still loaded, its node has to be
        // inactive as well, so the manager's answer and the node tree are checked separately.
        if (UIWindow* loading = UIComponentSystem::GetWindow(UI(), &UIGameLoading::StaticType())) {
            EXPECT_FALSE(loading->UITransform()->ActiveInHierarchy());
        }
    }

    bool waited = false;
};

TEST_F(ScreenSwitchTest, AChangeThatGetsThereIsRevealed) {
    KivTask<bool> run = Switch(Ending::Arrives);
    game.RunFrames(1);
    EXPECT_TRUE(Visible<UIGameLoading>()) << "covered first";
    EXPECT_TRUE(Visible<UIMain>()) << "the change waits for the cover";
    EXPECT_TRUE(Finish(run));
    EXPECT_FALSE(Visible<UIMain>());
    EXPECT_FALSE(CurrentWorld()->isShow);
    ExpectUncovered();
    auto* loading = UIComponentSystem::GetWindow<UIGameLoading>(UI());
    // A cutout size equal to maxSize shows that the reveal ran to its end value and was not cut
    // short by the hide.
    EXPECT_FLOAT_EQ(UIGameLoadingSystem::GetCutoutSize(*loading), loading->maxSize);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(ScreenSwitchTest, AFailedChangeOrRevealEndsInTheIdleWorldUncovered) {
    struct Case {
        const char* what;
        Ending ending;
        const char* logged;
    };
    // The cases share one game, so each starts from the idle world the one before has restored.
    // BreaksTheReveal stays last: it removes the loading window's path entry and nothing here puts
    // it back.
    const Case cases[] = {
        {"the change cannot start", Ending::CallThrows, "no way there"},
        {"the change throws at once", Ending::Throws, "the destination broke"},
        {"the change throws after a wait", Ending::ThrowsAfterAWait, "the destination broke later"},
        {"the change does not get there", Ending::NotThere, "did not reach its screen"},
        {"the reveal cannot be shown", Ending::BreaksTheReveal, "window not registered: UIGameLoading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the error counts below belong to this case alone.
        game.Log().Clear();
        KivTask<bool> run = Switch(c.ending);
        EXPECT_FALSE(Finish(run));
        EXPECT_TRUE(CurrentWorld()->isShow);
        EXPECT_TRUE(Visible<UIMain>());
        EXPECT_TRUE(Visible<UIMerge>());
        EXPECT_TRUE(Visible<UICurrencyBar>());
        ExpectUncovered();
        // The cause may be logged more than once, but the switch itself reports its failure
        // exactly once.
        EXPECT_GE(game.Log().Count(Platform::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "the screen switch"), 1);
        UIWindow* board = UIComponentSystem::GetWindow(UI(), &UIMerge::StaticType());
        // Visible windows are not enough: a leftover cover could still take the presses. A button
        // deep in the board must be what the pointer hits.
        EXPECT_TRUE(Reachable(board->UITransform()->Find("Panel/EG_Down/ES_ForgingBtn")));
    }
}

TEST_F(ScreenSwitchTest, TheQuitStopsASwitchWhereItIs) {
    Switch(Ending::Arrives).Coroutine();
    // Until the cover is done and the change has begun; it then waits 200 ms.
    for (int i = 0; i < 120 && Visible<UIMain>(); ++i) game.RunFrames(1);
    ASSERT_FALSE(Visible<UIMain>());
    // Two frames are well within the 200 ms wait, so the change is suspended there when the quit
    // comes. After Shutdown the flag must still be false: the rest of the change did not run, and
    // stopping it logged no error.
    game.RunFrames(2);
    ASSERT_FALSE(waited);
    game.Shutdown();
    EXPECT_FALSE(waited);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
