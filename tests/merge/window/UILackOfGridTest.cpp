// The full-board window in the booted game: its button by the advert state, the free unlock of
// the board's next cell, the close and the advert's outcomes; and the board's widgets that no
// window creates yet. (The start-up test validates every template.)
#include "../../world/WorldUiFixture.h"

#include "ads/AdTicketComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/CurrentScenesComponent.h"
#include "merge/view/ESChest.h"
#include "merge/view/ESRecycleBin.h"
#include "merge/view/ESRecycleBinBtn.h"
#include "merge/view/ESStorageGrid.h"
#include "merge/MergeGridComponent.h"
#include "merge/window/UILackOfGrid.h"
#include "platform/Analytics.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

using namespace Quarvel;

namespace {

using Platform::AdOutcome;
using Platform::Adverts;

// Drives the full-board window through its own buttons in a booted game and checks what each press
// does to the board, the money, the adverts and the recorded events. SetUp leaves no empty cell,
// so room can come only from unlocking the cell that NextCell names. A test sets the advert state,
// notes the next cell and the counters, shows the window, presses a button and compares. The notes
// must come before the press, since a successful unlock moves NextCell on to another cell.
class UILackOfGridTest : public WorldTest::WorldUiFixture {
protected:
    void SetUp() override {
        WorldUiFixture::SetUp();
        // UnlockEvents reads the whole event list and the tests compare it exactly, so events
        // recorded before this point are dropped.
        Platform::Analytics::Instance().Clear();
        // Needs the booted client for the board and the current scene, so it runs after the base
        // SetUp.
        FillBoard();
    }
    static MergeGridComponent& Board() { return *MergeGridComponentSystem::GetMy(Client()); }
    static MergeGrid& Cell(int32_t id) { return *MergeGridComponentSystem::Get(Board(), id); }
    // Every unlocked cell holds a part.
    static void FillBoard() {
        // Asks for the next empty cell again after each fill and ends when none is found. A failed
        // ASSERT returns from this helper, so a cell that refuses its part cannot keep the loop
        // running for ever.
        for (auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(Board()); found;
             std::tie(found, grid) = MergeGridComponentSystem::GetEmptyGrid(Board()))
            ASSERT_TRUE(GridSystem::AddItem(*grid, ItemFactory::CreateItem(*CurrentScenesComponentSystem::CurrentScene(Client()), 1001)));
    }
    // The cell the window offers.
    static int32_t NextCell() {
        // 0 means that no cell is left to unlock, so no id may be 0 for a test that relies on the
        // result.
        auto [found, next] = MergeGridComponentSystem::GetNextUnlockChild(Board());
        return found ? next->configId : 0;
    }
    // Dereferences the window, so the button getters below are valid only after the window has
    // been shown once. A hidden window still exists and can be read.
    UILackOfGridViewComponent& View() { return *UILackOfGridSystem::View(*Window<UILackOfGrid>()); }
    Platform::Button* GetButton() { return ESGetBtnSystem::View(*View().ESGetBtn())->E_GetButtonButton(); }
    Platform::Button* AdButton() { return ESAdGetBtnSystem::View(*View().ESAdGetBtn())->E_AdGetButtonButton(); }
    Platform::Button* CloseButton() { return ESCloseBtnSystem::View(*View().ESCloseBtn())->E_CloseButtonButton(); }
    // Removal is a separate state from availability: SetAvailable does not touch this flag, and
    // the tests combine the two.
    static void RemoveAdverts(bool removed) { AdComponent::Instance->isRemoveAll = removed; }
    static size_t ButtonSounds() {
        return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button");
    }
    size_t Vibrations() { return game.Host().GetHaptics().Count(); }
    static std::vector<std::string> UnlockEvents() {
        std::vector<std::string> seen;
        // Only the end of the event name is compared, so any prefix before the underscore is
        // accepted. An event without parameters is kept as an empty string, so it still makes an
        // exact comparison with a list of cell ids fail.
        const std::string name = "_" + ItemHelper::LoadedTables().TbDesignEventConfig.UnlockMergeGridAd;
        for (const auto& event : Platform::Analytics::Instance().Events())
            if (event.name.ends_with(name)) seen.push_back(event.parameters.empty() ? "" : event.parameters[0]);
        return seen;
    }
    static bool Unlocked(int32_t id) { return GridSystem::IsUnlock(Cell(id)); }
};

TEST_F(UILackOfGridTest, EachOpeningShowsTheButtonOfTheAdvertState) {
    struct Case {
        bool available, removed;
        bool get, ad;
    };
    const Case cases[] = {
        {true, false, false, true},
        {true, true, true, false},
        {false, false, false, true}, // none ready is no removal: still the advert, never free
        {true, false, false, true}, // back on: the same window follows again
    };
    for (const Case& c : cases) {
        // Prints the two advert flags of a failing row: "10" is available and not removed. The
        // first and last rows share that trace.
        SCOPED_TRACE(std::to_string(c.available) + std::to_string(c.removed));
        Adverts::Instance().SetAvailable(c.available);
        RemoveAdverts(c.removed);
        Show<UILackOfGrid>();
        EXPECT_TRUE(Visible<UILackOfGrid>());
        EXPECT_EQ(Shown(GetButton()), c.get);
        EXPECT_EQ(Shown(AdButton()), c.ad);
        // Closed through its system instead of a button. The frame passes before the hidden state
        // is checked and the next row opens the same window.
        UILackOfGridSystem::OnClose(*Window<UILackOfGrid>());
        game.RunFrames(1);
        EXPECT_FALSE(Visible<UILackOfGrid>());
    }
}

TEST_F(UILackOfGridTest, GetUnlocksTheNextCellForFreeAndHides) {
    RemoveAdverts(true);
    const int32_t next = NextCell();
    ASSERT_NE(next, 0);
    // With this much money a paid unlock would succeed too, so the unchanged balance below is what
    // tells the free unlock from a bought one.
    NumericHelper::GetMyCurrency(Client()).Money(1e12);
    const size_t sounds = ButtonSounds();
    const size_t vibrations = Vibrations();
    Show<UILackOfGrid>();
    ASSERT_TRUE(Press(GetButton()));
    EXPECT_TRUE(Unlocked(next));
    EXPECT_EQ(Board().currentUnlockId, next);
    EXPECT_TRUE(GridSystem::IsEmpty(Cell(next))) << "the board has room again";
    EXPECT_EQ(NumericHelper::GetMoney(Client()), 1e12) << "nothing paid";
    EXPECT_FALSE(Visible<UILackOfGrid>());
    EXPECT_NE(Window<UILackOfGrid>(), nullptr) << "hidden, not unloaded";
    EXPECT_EQ(ButtonSounds(), sounds);
    EXPECT_EQ(Vibrations(), vibrations);
    EXPECT_EQ(UnlockEvents(), std::vector<std::string>{}) << "no advert, no advert event";
    EXPECT_EQ(Adverts::Instance().Count("ShowRewarded"), 0u);
}

TEST_F(UILackOfGridTest, CloseUnlocksNothing) {
    Adverts::Instance().SetAvailable(true);
    const int32_t next = NextCell();
    const size_t sounds = ButtonSounds();
    const size_t vibrations = Vibrations();
    Show<UILackOfGrid>();
    ASSERT_TRUE(Press(CloseButton()));
    EXPECT_FALSE(Visible<UILackOfGrid>());
    EXPECT_FALSE(Unlocked(next));
    EXPECT_EQ(NextCell(), next);
    EXPECT_EQ(ButtonSounds(), sounds);
    EXPECT_EQ(Vibrations(), vibrations);
}

// The advert's outcome decides; the window waits for it open.
TEST_F(UILackOfGridTest, TheAdvertUnlocksOnSuccessOnly) {
    struct Case {
        AdOutcome outcome;
        bool unlocked;
    };
    // The two outcomes that unlock nothing come first. They leave the window open and the same
    // cell on offer, so the next row starts from the same board; Watched comes last because it
    // changes the board.
    for (const Case& c : {Case{AdOutcome::Failed, false}, Case{AdOutcome::Skipped, false}, Case{AdOutcome::Watched, true}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Adverts::Instance().SetAvailable(true);
        // Scripted before the press that uses it. With 3 here the advert is still running right
        // after the press, and the four frames run below are enough for its outcome to arrive.
        Adverts::Instance().ScriptNext(c.outcome, 3);
        const int32_t next = NextCell();
        const size_t sounds = ButtonSounds();
        const size_t vibrations = Vibrations();
        Show<UILackOfGrid>();
        ASSERT_TRUE(Press(AdButton()));
        EXPECT_TRUE(Visible<UILackOfGrid>()) << "open while the advert runs";
        EXPECT_FALSE(Unlocked(next));
        game.RunFrames(4);
        EXPECT_EQ(Unlocked(next), c.unlocked);
        EXPECT_EQ(Visible<UILackOfGrid>(), !c.unlocked);
        // Events are cleared only in SetUp and so add up over the rows. The exact list still holds
        // because the first two rows add nothing and the last adds one.
        EXPECT_EQ(UnlockEvents(), c.unlocked ? std::vector<std::string>{std::to_string(next)} : std::vector<std::string>{});
        EXPECT_EQ(ButtonSounds(), sounds);
        EXPECT_EQ(Vibrations(), vibrations);
    }
    const std::string placement = "_" + ItemHelper::LoadedTables().TbAdEventConfig.UnlockMergeGridAdReward;
    size_t shown = 0;
    for (const auto& call : Adverts::Instance().Calls()) {
        if (call.what != "ShowRewarded") continue;
        ++shown;
        EXPECT_TRUE(call.placement.ends_with(placement)) << call.placement;
    }
    // One call for each row: a failed or skipped advert was shown as well, so it counts here
    // although it unlocked nothing.
    EXPECT_EQ(shown, 3u);
}

// The ticket takes the place of the advert: the count goes from 1 to 0, no advert is shown and the
// cell opens without waiting for frames. Unlike the free Get button, this path still records the
// unlock event.
TEST_F(UILackOfGridTest, AnAdTicketUnlocksAtOnce) {
    Adverts::Instance().SetAvailable(true);
    AdTicketComponentSystem::AddAdTicket(*AdTicketComponentSystem::Current(), 1);
    const int32_t next = NextCell();
    Show<UILackOfGrid>();
    ASSERT_TRUE(Press(AdButton()));
    EXPECT_TRUE(Unlocked(next));
    EXPECT_FALSE(Visible<UILackOfGrid>());
    EXPECT_EQ(AdTicketComponentSystem::Current()->count, 0);
    EXPECT_EQ(Adverts::Instance().Count("ShowRewarded"), 0u);
    EXPECT_EQ(UnlockEvents(), std::vector<std::string>{std::to_string(next)});
}

// Kept as designed: with no cell left to unlock, Get still hides the window.
TEST_F(UILackOfGridTest, GetHidesEvenWithNoCellToUnlock) {
    RemoveAdverts(true);
    // The work is in the condition: each call unlocks one cell, and the first refusal ends the
    // loop.
    while (MergeGridComponentSystem::UnlockChild(Board(), true)) {
    }
    // The cells just unlocked are empty, so the board is filled again to be full when the window
    // opens.
    FillBoard();
    const std::vector<int32_t> before = [] {
        std::vector<int32_t> unlocked;
        for (const auto& [id, grid] : Board().childDict)
            if (GridSystem::IsUnlock(*grid)) unlocked.push_back(id);
        return unlocked;
    }();
    // A press with nothing to unlock must leave this id and the number of unlocked cells as they
    // were, and log no error.
    const int32_t current = Board().currentUnlockId;
    Show<UILackOfGrid>();
    ASSERT_TRUE(Press(GetButton()));
    EXPECT_FALSE(Visible<UILackOfGrid>());
    EXPECT_EQ(Board().currentUnlockId, current);
    size_t unlocked = 0;
    for (const auto& [id, grid] : Board().childDict) unlocked += GridSystem::IsUnlock(*grid) ? 1 : 0;
    EXPECT_EQ(unlocked, before.size());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

// The widgets no window creates: built on their templates, their steps complete at once and
// bind nothing.
TEST_F(UILackOfGridTest, TheInertWidgetsDoNothing) {
    ESChest* chest = Make<ESChest>();
    ESRecycleBin* bin = Make<ESRecycleBin>();
    ESRecycleBinBtn* salvage = Make<ESRecycleBinBtn>();
    ESStorageGrid* storage = Make<ESStorageGrid>();
    ASSERT_TRUE(chest && bin && salvage && storage);
    // No frame is run between the call and the check, so a step that waited for even one frame
    // would fail here.
    EXPECT_TRUE(ESChestSystem::PlayAnim(*chest).IsCompleted());
    EXPECT_TRUE(ESChestSystem::ShowWindowAsync(*chest, nullptr).IsCompleted());
    EXPECT_TRUE(ESRecycleBinSystem::ShowWindowAsync(*bin, nullptr).IsCompleted());
    EXPECT_TRUE(ESRecycleBinBtnSystem::ShowWindowAsync(*salvage, nullptr).IsCompleted());
    EXPECT_TRUE(ESStorageGridSystem::ShowWindowAsync(*storage, nullptr).IsCompleted());
    // Registering is called explicitly, so the zero listeners below show that it binds nothing,
    // not that it was never run.
    ESRecycleBinBtnSystem::RegisterUIEvent(*salvage);
    EXPECT_EQ(ESRecycleBinBtnSystem::View(*salvage)->E_SalvageButtonButton()->onClick.ListenerCount(), 0u);
    // One element is looked up in each view to show that the template really carries it.
    EXPECT_TRUE(ESChestSystem::View(*chest)->E_ChestOpenImage() != nullptr);
    EXPECT_TRUE(ESRecycleBinSystem::View(*bin)->E_MoneyTextRecycleLabel() != nullptr);
    EXPECT_TRUE(ESStorageGridSystem::View(*storage)->ESMoneyBtn() != nullptr);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace
