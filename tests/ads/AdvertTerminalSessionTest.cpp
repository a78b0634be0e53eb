// A player at the terminal pays for a cell with an advert: the full board's draw opens the
// lack-of-grid window, whose advert plays the test advert; Close skips it and the cell stays
// locked, watching it to the end unlocks the cell. A ticket pays at once; with no advert ever
// ready the notice shows and goes.
#include "app/Boot.h"
#include "platform/Adverts.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

const std::string GreyDrawButton = "UI_Merge/Panel/EG_Down/ES_ForgingBtn/ES_MoneyGrayBtn/E_MoneyGrayButton";
const std::string LackOfGridWatch = "UI_LackOfGrid/Panel/ES_AdGetBtn/E_AdGetButton";

// The game, the front end and Do come from TerminalGame. The test advert is kept here because it
// has to outlive the boot callback that creates it.
class AdvertTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    // Boots with the adverts a front end gets for these flags.
    void Start(std::optional<Vorlane::BootOptions::Adverts> adverts) {
        Platform::Adverts::Instance().Reset();
        // The existing callback is copied and called first inside the new one. Replacing it
        // outright would lose the front end that it sets up.
        auto makeFront = game.beforeBoot;
        game.beforeBoot = [this, makeFront, adverts](Platform::Host& host) {
            makeFront(host);
            Vorlane::BootOptions options;
            options.adverts = adverts;
            advert = Vorlane::SetUpAdverts(host, options, true);
        };
        // The base class has to be named, because the Start of this class hides it and would call
        // itself.
        ASSERT_TRUE(TerminalGame::Start());
    }
    void TearDown() override {
        // The front end and the test advert go before the game they were set up for, and the
        // shared advert service is reset last, so the next test starts from a clean one.
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    // Fills the board and opens the lack-of-grid window with the grey draw button.
    void OpenLackOfGrid() {
        Do("wait 1");
        // Parts are added until no cell on the screen reads empty. The limit of 12 ends the loop
        // even if the board never fills, and the window check below then fails.
        for (int i = 0; i < 12 && front->Screen().find(": empty\n") != std::string::npos; ++i) Do("CreateItem 1001");
        Do("wait 0.5");
        // This screen is kept only for the failure message. The window is looked for after another
        // second, once it has had time to open.
        const std::string screen = Do("press " + GreyDrawButton);
        Do("wait 1");
        ASSERT_NE(front->Screen().find("Normal: UI_LackOfGrid\n"), std::string::npos) << screen;
    }
    // The closing bracket belongs to the number the screen prints before the cell, so the match
    // does not depend on which number that is.
    static bool CellSevenLocked(const std::string& screen) { return screen.find(") cell 7: locked") != std::string::npos; }

    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(AdvertTerminalSessionTest, CloseSkipsTheAdvertAndWatchingItUnlocksTheCell) {
    Start(std::nullopt);
    OpenLackOfGrid();
    std::string screen = Do("press " + LackOfGridWatch);
    // The position after the first line break is the start of the second line, so the advert's
    // line must come directly below the top line, whatever the length of that one.
    ASSERT_EQ(screen.find("advert playing (3 s): press Close to skip\n"), screen.find('\n') + 1) << "the screen opens with it\n"
                                                                                               << screen;
    EXPECT_NE(screen.find("Normal: UI_LackOfGrid (covered)\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Fixed: UI_CurrencyBar (covered)\n"), std::string::npos) << screen;
    // One second of the three has passed, so the countdown reads 2.
    screen = Do("wait 1");
    EXPECT_NE(screen.find("advert playing (2 s): press Close to skip\n"), std::string::npos) << screen;
    screen = Do("Close");
    EXPECT_EQ(screen.find("advert playing"), std::string::npos) << screen;
    // The name is followed directly by the line break, so this also shows that the window is no
    // longer marked as covered.
    EXPECT_NE(screen.find("Normal: UI_LackOfGrid\n"), std::string::npos) << "the window stays\n" << screen;
    EXPECT_TRUE(CellSevenLocked(screen)) << screen;

    // The same button works again after a skip, and this time the wait lasts the full three
    // seconds of the advert.
    Do("press " + LackOfGridWatch);
    screen = Do("wait 3");
    EXPECT_EQ(screen.find("advert playing"), std::string::npos) << screen;
    EXPECT_FALSE(CellSevenLocked(screen)) << "watched: the cell is free\n" << screen;
    EXPECT_NE(screen.find(") cell 7: empty\n"), std::string::npos) << screen;
    // The paid unlock also closes the window, unlike the skip, which left it open.
    EXPECT_EQ(screen.find("UI_LackOfGrid"), std::string::npos) << screen;
}

TEST_F(AdvertTerminalSessionTest, ATicketPaysAtOnce) {
    Start(std::nullopt);
    std::string screen = Do("SetAd 1");
    EXPECT_NE(screen.find(", tickets 1, chase -\n"), std::string::npos) << screen;
    // The line break and two spaces tie the match to a line of its own, since the status line also
    // contains the word tickets.
    EXPECT_NE(screen.find("\n  tickets 1\n"), std::string::npos) << "the currency bar's counter\n" << screen;
    OpenLackOfGrid();
    screen = Do("press " + LackOfGridWatch);
    // The test advert is set up in this session too, so its absence shows that the ticket is tried
    // first.
    EXPECT_EQ(screen.find("advert playing"), std::string::npos) << screen;
    EXPECT_NE(screen.find(") cell 7: empty\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(", tickets 0, chase -\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("\n  tickets "), std::string::npos) << "the counter hides at 0\n" << screen;
}

TEST_F(AdvertTerminalSessionTest, WithNoAdvertReadyTheNoticeShowsAndGoes) {
    Start(Vorlane::BootOptions::Adverts::None);
    // With Adverts::None the set-up returns no test advert, so nothing ever makes the service
    // ready.
    EXPECT_EQ(advert, nullptr);
    OpenLackOfGrid();
    std::string screen = Do("press " + LackOfGridWatch);
    EXPECT_NE(screen.find("Other: UI_AdNotReady\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("No advert is ready. Please try again later."), std::string::npos) << screen;
    EXPECT_TRUE(CellSevenLocked(screen)) << screen;
    // The notice closes itself after two seconds without a press, and the window below it is still
    // there for another try.
    screen = Do("wait 2");
    EXPECT_EQ(screen.find("UI_AdNotReady"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_LackOfGrid\n"), std::string::npos) << screen;
    EXPECT_TRUE(CellSevenLocked(screen)) << screen;
}

} // namespace
