// The terminal front end on the headless game, with two windows of the test's own: a panel with a
// toggle, buttons, labels and drag and drop cells, and a pop-up above it with a second "Close".
#include "app/GameInstall.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "platform/Controls.h"
#include "platform/Host.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "ui/window/AUIEventAttribute.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "frontend/terminal/TerminalLabels.h"
#include "frontend/terminal/TerminalStatus.h"
#include "ui/window/UIComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Quarvel;

namespace {

namespace fs = std::filesystem;

// Boots a headless game on a data folder that holds three extra window templates, then drives the
// terminal front end with typed lines and compares what it answers. The templates, the entity
// types and their handlers meet by window name: the handler is registered under the same name as
// the template written to disk. Each fixture test shows windows through the UI system, which runs
// frames, and then reads the screen, the result of a line, the frame counter and the text gathered
// in one string stream. Registration has to come before the boot, and the game's own windows must
// be hidden before the front end is built. Tests of the label and status helpers run without the
// fixture.
class UITermPanel final : public Entity {
    KIV_ENTITY(UITermPanel)
};
class UITermPop final : public Entity {
    KIV_ENTITY(UITermPop)
};
class UITermLabels final : public Entity {
    KIV_ENTITY(UITermLabels)
};

// Looks the component up afresh on each call, so no reference outlives a game between tests. Both
// pointers are followed unchecked: call it only after the game has booted and its client scene
// exists.
UIComponent& Windows() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone)->GetComponent<UIComponent>(); }

// Puts the window in its layer; its close button hides it.
template <class W, UIWindowType Layer>
class TermWindowHandler final : public IAUIEventHandler {
public:
    // The layer comes from the template argument and shows up in two places the tests rely on: the
    // heading of the window's block on the screen ("Normal: ..." or "PopUp: ...") and the node
    // path below /Global/UIRoot.
    void OnInitWindowData(UIWindow& window) override { window.WindowType = Layer; }
    // Finishes without waiting for anything. The coroutine form is there because the interface
    // returns a task, and the added component is what ties the window to its entity type.
    KivTask<> OnInitComponentAsync(Ref<UIWindow> window) override {
        window->AddComponent<W>();
        co_return;
    }
    // Finds the close button by node name rather than by path, because it lies at a different
    // depth in the panel and in the pop-up. The listener captures nothing and asks for the UI
    // component when clicked, so it holds no reference to the window it hides. A template without
    // that node name, such as the labels one, simply gets no listener.
    void OnRegisterUIEvent(UIWindow& window) override {
        for (auto* button : window.UITransform()->GetComponentsInChildren<Platform::Button>(true))
            if (button->GetNode().Name() == "E_CloseButton")
                button->onClick.AddListener([] { UIComponentSystem::HideWindow(Windows(), &W::StaticType()); });
    }
    KivTask<> OnShowWindowAsync(Ref<UIWindow>, Ref<Entity>) override { co_return; }
};

// The string of each attribute has to equal the name of the .ui file that TermData writes and the
// root node of its template. A new test window needs a line in both groups here, a template and a
// file. The signature is the one CodeLoader takes, since SetUp passes this function by address.
void RegisterTermWindows(TypeRegistry& r) {
    r.Entity<UITermPanel>();
    r.Entity<UITermPop>();
    r.Entity<UITermLabels>();
    r.Attribute<AUIEventAttribute, TermWindowHandler<UITermPanel, UIWindowType::Normal>>(UITermPanel::StaticType(), "UI_TermPanel");
    r.Attribute<AUIEventAttribute, TermWindowHandler<UITermPop, UIWindowType::PopUp>>(UITermPop::StaticType(), "UI_TermPop");
    r.Attribute<AUIEventAttribute, TermWindowHandler<UITermLabels, UIWindowType::Normal>>(UITermLabels::StaticType(), "UI_TermLabels");
}

// Indentation makes the tree, and the order of the nodes is the order of the lines on the screen,
// so moving a node changes the expected texts and numbers. Several nodes are there for one rule
// each: the title's shadow repeats its text and must not give a second line, the <br> reads as " /
// ", the empty label gives no line, and the inactive button stays off the list until a test
// activates it between "Drag the part" and "Close".
const char* const PanelTemplate = R"(UI_TermPanel RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
  E_Title RectTransform(anchoredPosition=0,1000 sizeDelta=600,100) TextLabel(text="Options")
  E_TitleShadow RectTransform(anchoredPosition=0,1000 sizeDelta=600,100) TextLabel(text="Options")
  Panel RectTransform(sizeDelta=800,1400)
    Toggle_Music RectTransform(anchoredPosition=0,600 sizeDelta=600,120) Image Toggle
      E_Text RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="Music")
    E_Ok RectTransform(anchoredPosition=0,300 sizeDelta=400,120) Image Button
      E_Text RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="OK")
    E_Off RectTransform(anchoredPosition=0,0 sizeDelta=400,120) Image Button(interactable=false)
      E_Text RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="Locked")
    E_Hint RectTransform(anchoredPosition=0,-150 sizeDelta=600,80) TextLabel(text="Drag the part<br>onto a cell")
    E_Empty RectTransform(anchoredPosition=0,-200 sizeDelta=600,80) TextLabel(text="")
    E_Hidden RectTransform(anchoredPosition=0,-200 sizeDelta=400,120) Image Button active=false
      E_Text RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="Hidden")
    ES_CloseBtn RectTransform(anchorMin=1,1 anchorMax=1,1 pivot=1,1 anchoredPosition=-20,-20 sizeDelta=110,110)
      E_CloseButton RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) Image Button
        E_Text RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="Close")
    Board RectTransform(anchoredPosition=0,-450 sizeDelta=600,200)
      ES_MergeGrid1 RectTransform(anchoredPosition=-200,0 sizeDelta=150,150) Image Droppable
        ES_Item RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) Image Draggable(graphic=.)
          E_Name RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="Body Lv2" raycastTarget=false)
      ES_MergeGrid2 RectTransform(anchoredPosition=200,0 sizeDelta=150,150) Image Droppable
)";

// Lies over the panel's OK button.
const char* const PopTemplate = R"(UI_TermPop RectTransform(anchoredPosition=0,300 sizeDelta=700,300) Image
  E_Text RectTransform(anchoredPosition=-100,0 sizeDelta=300,100) TextLabel(text="Notice: 5 <sprite name=T_钱>" raycastTarget=false)
  ES_CloseBtn RectTransform(anchorMin=1,1 anchorMax=1,1 pivot=1,1 anchoredPosition=-10,-10 sizeDelta=100,100)
    E_CloseButton RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) Image Button
      E_Text RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) TextLabel(text="Close")
)";

// The game's widgets as the terminal knows them by their names, one of each kind, apart.
const char* const LabelsTemplate = R"(UI_TermLabels RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
  E_DiamondText RectTransform(anchoredPosition=-400,1250 sizeDelta=200,60) TextLabel(text="10")
  E_IncomeText RectTransform(anchoredPosition=-150,1250 sizeDelta=200,60) TextLabel(text="4/s")
  E_MoneyText RectTransform(anchoredPosition=100,1250 sizeDelta=200,60) TextLabel(text="$100")
  E_ScoreText RectTransform(anchoredPosition=350,1250 sizeDelta=200,60) TextLabel(text="7")
  ES_ProgressSpeed RectTransform(anchoredPosition=-400,1100 sizeDelta=200,120)
    ES_TextWithShadow RectTransform(sizeDelta=200,60)
      E_OutlineShadow RectTransform(sizeDelta=200,60) TextLabel(text="45")
      E_Text RectTransform(sizeDelta=200,60) TextLabel(text="45")
    E_Km RectTransform(anchoredPosition=0,-60 sizeDelta=200,60) TextLabel(text="km/h")
  ES_Bonus RectTransform(anchoredPosition=-150,1100 sizeDelta=200,60)
    ES_TextWithShadow RectTransform(sizeDelta=200,60)
      E_Text RectTransform(sizeDelta=200,60) TextLabel(text="3")
  ES_RewardGrid RectTransform(anchoredPosition=100,1100 sizeDelta=200,60)
    ES_TextWithShadow RectTransform(sizeDelta=200,60)
      E_OutlineShadow RectTransform(sizeDelta=200,60) TextLabel(text="1.2K")
      E_Text RectTransform(sizeDelta=200,60) TextLabel(text="1.2K")
  E_EngineLevelText RectTransform(anchoredPosition=350,1100 sizeDelta=200,60) TextLabel(text="Lv.2")
  ES_EquipRewardGrid RectTransform(anchoredPosition=-400,950 sizeDelta=160,100)
    E_RewardIcon RectTransform(sizeDelta=100,100) Image(sprite=ui/sprites/Icon/Part/Engine_1 raycastTarget=false)
    ES_TextWithShadow RectTransform(sizeDelta=100,40)
      E_Text RectTransform(sizeDelta=100,40) TextLabel(text="1")
  ES_EquipRewardGrid RectTransform(anchoredPosition=-150,950 sizeDelta=160,100)
    E_RewardIcon RectTransform(sizeDelta=100,100) Image(raycastTarget=false)
    ES_TextWithShadow RectTransform(sizeDelta=100,40)
      E_Text RectTransform(sizeDelta=100,40) TextLabel(text="?")
  Board RectTransform(anchoredPosition=0,800 sizeDelta=900,200)
    ES_MergeGrid1 RectTransform(anchoredPosition=-300,0 sizeDelta=180,180)
      EG_Drop RectTransform(sizeDelta=180,180) Image Droppable
    ES_MergeGrid2 RectTransform(anchoredPosition=0,0 sizeDelta=180,180)
      EG_Drop RectTransform(sizeDelta=180,180) Image Droppable
        ES_Item RectTransform(sizeDelta=160,160) Draggable(graphic=EG_BaseItem/E_Item)
          EG_BaseItem RectTransform(sizeDelta=160,160)
            E_Item RectTransform(sizeDelta=150,150) Image(sprite=ui/sprites/Icon/Part/Engine_1) Button(interactable=false)
              E_LevelText RectTransform(sizeDelta=80,50) TextLabel(text="1")
    ES_MergeGrid3 RectTransform(anchoredPosition=300,0 sizeDelta=180,180)
      EG_Drop RectTransform(sizeDelta=180,180) Image Droppable
      EG_NotUnlockGrid RectTransform(sizeDelta=180,180)
        ES_MoneyGrayBtn RectTransform(sizeDelta=170,80)
          E_MoneyGrayButton RectTransform(sizeDelta=170,80) Image Button
            E_MoneyText RectTransform(sizeDelta=170,80) TextLabel(text="$ 150")
  EG_Down RectTransform(anchoredPosition=0,400 sizeDelta=1000,300)
    E_RecycleBin RectTransform(anchoredPosition=-350,0 sizeDelta=200,200) Image Droppable
      E_RecycleBinText RectTransform(sizeDelta=200,50) TextLabel(text="Sell")
    ES_ForgingBtn RectTransform(anchoredPosition=0,0 sizeDelta=260,100)
      ES_MoneyBtn RectTransform(sizeDelta=260,100)
        E_BuyButton RectTransform(sizeDelta=260,100) Image Button
        ES_TextWithShadow RectTransform(sizeDelta=240,60)
          E_OutlineShadow RectTransform(sizeDelta=240,60) TextLabel(text="Free" raycastTarget=false)
          E_Text RectTransform(sizeDelta=240,60) TextLabel(text="Free" raycastTarget=false)
    ES_incomeUpgrade RectTransform(anchoredPosition=350,0 sizeDelta=260,100)
      ES_MoneyGrayBtn RectTransform(sizeDelta=260,100)
        E_MoneyGrayButton RectTransform(sizeDelta=260,100) Image Button
          E_MoneyText RectTransform(sizeDelta=260,100) TextLabel(text="$ 40")
  EG_NewPartBar RectTransform(anchoredPosition=0,0 sizeDelta=600,140)
    ES_NewPartBtn RectTransform(sizeDelta=130,130)
      E_Button RectTransform(sizeDelta=130,130) Image Button
        E_Icon RectTransform(sizeDelta=100,100) Image(sprite=ui/sprites/Icon/Part/RearWing_3 raycastTarget=false)
        ES_Num RectTransform(anchoredPosition=40,-45 sizeDelta=60,40)
          E_Text RectTransform(sizeDelta=60,40) TextLabel(text="3" raycastTarget=false)
  ES_Equipment RectTransform(anchoredPosition=0,-400 sizeDelta=300,200)
    EG_Drop RectTransform(sizeDelta=300,140) Image Droppable
      E_SpeedUpBtn RectTransform(sizeDelta=300,140) Image Button
  EG_EquipItemGroup RectTransform(anchoredPosition=0,-650 sizeDelta=1000,200) Image ScrollRect
    Viewport RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
      ES_EquipItemRearWing RectTransform(anchoredPosition=-300,0 sizeDelta=200,180)
        E_Button RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0) Image Button
        EG_Empty RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
          E_EmptyText RectTransform(sizeDelta=200,40) TextLabel(text="Empty" raycastTarget=false)
  E_ClearAll RectTransform(anchoredPosition=-300,-800 sizeDelta=200,100) Image Button
    E_Text RectTransform(sizeDelta=200,100) TextLabel(text="ClearAll")
  E_Unnamed RectTransform(anchoredPosition=300,-800 sizeDelta=200,100) Image Button
  ES_CarItem RectTransform(anchoredPosition=-300,-1000 sizeDelta=260,100)
    ES_MoneyGrayBtn RectTransform(sizeDelta=260,100)
      E_MoneyGrayButton RectTransform(sizeDelta=260,100) Image Button
        E_MoneyText RectTransform(sizeDelta=260,100) TextLabel(text="$ 20K")
  ES_StoreItem RectTransform(anchoredPosition=300,-1000 sizeDelta=260,100)
    ES_GemGrayBtn RectTransform(sizeDelta=260,100)
      E_GemGrayButton RectTransform(sizeDelta=260,100) Image Button
        E_GemText RectTransform(sizeDelta=260,100) TextLabel(text="50")
)";

// The shipped data with the test's window templates added.
class TermData {
public:
    // The order matters: the shipped data is copied first, then the windows folder is made sure
    // of, since a file stream does not create folders, and then the templates are written. Each
    // stream is a temporary that closes at the end of its statement, so the files are complete
    // before a game boots. Working on a copy keeps the test's windows out of the shipped data.
    TermData() : folder_("vorlane-term-data") {
        fs::copy(TestSupport::DataDir(), folder_.Path(), fs::copy_options::recursive);
        fs::create_directories(fs::path(folder_.Path()) / "ui" / "windows");
        std::ofstream(fs::path(folder_.Path()) / "ui" / "windows" / "UI_TermPanel.ui") << PanelTemplate;
        std::ofstream(fs::path(folder_.Path()) / "ui" / "windows" / "UI_TermPop.ui") << PopTemplate;
        std::ofstream(fs::path(folder_.Path()) / "ui" / "windows" / "UI_TermLabels.ui") << LabelsTemplate;
    }
    const std::string& Path() const { return folder_.Path(); }

private:
    TestSupport::TempFolder folder_;
};

// Each test gets a freshly booted game, its own output stream and its own front end, while the
// data folder is shared by the whole suite. A test that changed files in that folder would
// therefore change them for the tests after it.
class TerminalTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the data tree is copied one time and not
    // once per test.
    static void SetUpTestSuite() { data_ = new TermData(); }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }

    void SetUp() override {
        game.dataFolder = data_->Path();
        // Must be set before Boot. The game's own registrations are fetched and extended because
        // SetRegistrations is handed the full list; passing the test windows alone would leave the
        // game's types out of it.
        game.beforeBoot = [](Platform::Host&) {
            std::vector<CodeLoader::Registration> registrations = Vorlane::GameRegistrations();
            registrations.push_back(&RegisterTermWindows);
            CodeLoader::SetRegistrations(registrations);
        };
        // A fatal failure here leaves SetUp at once, and googletest then skips the test body, so
        // no test runs with a null front end.
        ASSERT_TRUE(game.Boot());
        game.RunUntilStarted();
        ASSERT_TRUE(game.Finished());
        HideTheGamesWindows();
        // Built after the game's windows are gone, so none of their controls can take a number.
        // That is why the first control a test shows is number 1.
        front = std::make_unique<TerminalFrontEnd>(game.Host(), game.Console(), out);
    }
    // The front end was given the game's host, its console and the stream, so it goes first, while
    // those are still alive.
    void TearDown() override { front.reset(); }

    // The screens here hold the test's two windows alone; the game's own (the currency bar, the
    // main screen and the idle world) are played in TerminalGameTest and the world's session test.
    void HideTheGamesWindows() {
        // Each step passes a null on to the next, so a missing client scene, current scene, world
        // component or world just means there is no world to hide.
        EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
        EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
        WorldComponent* worlds = current == nullptr ? nullptr : WorldComponentSystem::Of(*current);
        if (World* world = worlds == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*worlds)) WorldSystem::Hide(*world);
        // The keys are copied before anything is hidden, because hiding a window takes it out of
        // the very container this loop would be walking.
        std::vector<UIComponent::WindowKey> shown;
        for (const auto& entry : Windows().visibleWindowsDic) shown.push_back(entry.first);
        for (UIComponent::WindowKey key : shown) UIComponentSystem::HideWindow(Windows(), key);
        game.RunFrames(2);
        // A failed assertion returns from this helper alone and SetUp carries on to build the
        // front end. The test body is still skipped, since googletest checks for fatal failures
        // after SetUp.
        ASSERT_FALSE(UIComponentSystem::HasWindowInVisible(Windows()));
    }
    // Starts the show without awaiting it and lets two frames bring the window up. The front end
    // prints during those frames, so a test that looks at the output of a later command calls Take
    // first to drop this text.
    template <class W>
    void ShowWindow() {
        UIComponentSystem::ShowWindow<W>(Ref<UIComponent>(&Windows())).Coroutine();
        game.RunFrames(2);
    }
    // The panel comes first, so its controls are numbered 1 to 7 and the pop-up's close button
    // gets 8. Showing them the other way round gives other numbers.
    void ShowBoth() {
        ShowWindow<UITermPanel>();
        ShowWindow<UITermPop>();
    }
    // The output since the last call.
    std::string Take() {
        std::string text = out.str();
        out.str({});
        return text;
    }
    // Counts matches that do not overlap, since the search goes on behind each one: "aa" in "aaaa"
    // is found at 0 and at 2, which makes 2. The part must not be empty, because the search moves
    // forward by its length.
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
    // The screen without its header line.
    std::string Body() {
        std::string screen = front->Screen();
        return screen.substr(screen.find('\n') + 1);
    }
    TerminalFrontEnd::Result Run(std::string_view line) { return front->Execute(line); }
    // Reads the toggle itself and not the screen, so a test can tell a press that worked from a
    // row that merely printed. The panel has to be loaded, since the found node is used unchecked.
    // The toggle starts out on.
    bool MusicOn() {
        return game.Host().Find("/Global/UIRoot/Normal/UI_TermPanel/Panel/Toggle_Music")->GetComponent<Platform::Toggle>()->IsOn();
    }

    static inline TermData* data_ = nullptr;
    // Declared ahead of the stream and the front end, so it is destroyed after both of them.
    TestSupport::HeadlessGame game;
    std::ostringstream out;
    std::unique_ptr<TerminalFrontEnd> front;
};

// OK is covered because the pop-up, centred at height 300 and 300 high, spans 150 to 450, while
// the button spans 240 to 360 and is narrower too. Music spans 540 to 660 and Locked -60 to 60, so
// both stay clear. The numbers run on from one window to the next, and plain labels take none.
const char* const BothWindows = "Normal: UI_TermPanel\n"
                                "  Options\n"
                                "  1) Music [on]\n"
                                "  2) OK (covered)\n"
                                "  3) Locked (disabled)\n"
                                "  Drag the part / onto a cell\n"
                                "  4) Close\n"
                                "  5) drop: ES_MergeGrid1\n"
                                "  6) drag: Body Lv2\n"
                                "  7) drop: ES_MergeGrid2\n"
                                "PopUp: UI_TermPop\n"
                                "  Notice: 5 $\n"
                                "  8) Close\n";

TEST_F(TerminalTest, TheScreenListsEachWindowWithItsLabelsAndNumberedControls) {
    EXPECT_EQ(Body(), "(no window shown)\n");
    ShowBoth();
    EXPECT_EQ(Body(), BothWindows);
    std::string screen = front->Screen();
    EXPECT_TRUE(screen.starts_with("== frame " + std::to_string(game.Host().FrameCount()) + ", time ")) << screen;
    EXPECT_NE(screen.find(", screen 1242x2688, money "), std::string::npos) << screen;
    EXPECT_NE(screen.find(", gems "), std::string::npos) << screen;
    // Each show printed the screen as it came.
    std::string printed = Take();
    // Showing the panel prints it alone and showing the pop-up prints both windows, so the panel's
    // heading comes twice and the pop-up's once.
    EXPECT_EQ(Count(printed, "Normal: UI_TermPanel\n"), 2) << printed;
    EXPECT_EQ(Count(printed, "PopUp: UI_TermPop\n"), 1) << printed;
    EXPECT_NE(printed.find(BothWindows), std::string::npos) << printed;
}

TEST_F(TerminalTest, TheGamesWidgetsReadInThePlayersWords) {
    ShowWindow<UITermLabels>();
    // A bare number takes a word from the node around it ("10" reads "gems 10"), while "$100"
    // already says what it is and stands alone. A number and its unit join up, as in "speed 45
    // km/h", and a shadow's copy of a text adds nothing. A cell with a part is one line for both
    // drag and drop. The same grey button reads as disabled in the locked cell, the car item and
    // the store item but not in the income upgrade, so its place decides and not its name alone.
    EXPECT_EQ(Body(), "Normal: UI_TermLabels\n"
                      "  gems 10\n"
                      "  income 4/s\n"
                      "  $100\n"
                      "  score 7\n"
                      "  speed 45 km/h\n"
                      "  bonus 3\n"
                      "  reward 1.2K\n"
                      "  engine Lv.2\n"
                      "  upgrade: Engine level 1\n"
                      "  upgrade: an empty cell gets a part\n"
                      "  1) cell 1: empty\n"
                      "  2) cell 2: Engine level 1 (drag)\n"
                      "  3) cell 3: locked (covered)\n"
                      "  4) locked cell: unlock $ 150 (disabled: not enough money)\n"
                      "  5) drop: bin (sells the part dropped here)\n"
                      "  6) draw a part: Free\n"
                      "  7) raise income: $ 40\n"
                      "  8) new part: Rear wing level 3\n"
                      "  9) drop: car (fits the part dropped here)\n"
                      "  10) speed up the car\n"
                      "  11) drag: scroll list\n"
                      "  12) Rear wing slot: Empty\n"
                      "  13) ClearAll\n"
                      "  14) E_Unnamed\n"
                      "  15) $ 20K (disabled: not enough money)\n"
                      "  16) 50 (disabled: not enough gems)\n");
    // Drops the text printed by the show, so that the next check sees the output of the command
    // alone.
    Take();
    ASSERT_TRUE(Run("ClearAll").ok);
    EXPECT_NE(Take().find("cleared "), std::string::npos) << "a console command keeps its name over a caption";
    ASSERT_TRUE(Run("E_Unnamed").ok) << "a node name alone presses too";
    EXPECT_TRUE(Run("draw a part").ok) << "a label answers to its words before the price";
    EXPECT_TRUE(Run("press raise income").ok);
    // The 2 is the listed number of the cell that holds the engine, and "bin" is the part of its
    // label in front of the bracketed note.
    EXPECT_TRUE(Run("drag 2 bin").ok) << "and to its words before a note";
    EXPECT_TRUE(Run("drag \"cell 1\" \"cell 1\"").why.ends_with("is empty: nothing to drag")) << "a cell by its words";
    // The refusal is put together from the label's words before the colon and the reason in its
    // note: "locked cell: unlock $ 150 (disabled: not enough money)" gives "locked cell is
    // disabled: not enough money".
    const TerminalFrontEnd::Result grey = Run("press locked cell");
    EXPECT_FALSE(grey.ok);
    EXPECT_EQ(grey.why, "locked cell is disabled: not enough money");
    EXPECT_EQ(Run("16").why, "50 is disabled: not enough gems") << "a card's grey price is idle while it cannot be paid";
}

TEST(TerminalLabelsTest, KindsAndNodeNamesInWords) {
    using Pair = std::pair<const char*, const char*>;
    // The expected kind comes from the last part of a path, without its number and with inner
    // capitals turned into words: "Icon/Part/ShockAbsorber_2" gives "Shock absorber", and the
    // "Coupe" folder in front of "Body_1" leaves no trace.
    for (const auto& [type, kind] : {Pair{"Engine", "Engine"}, Pair{"RearWing", "Rear wing"}, Pair{"Icon/Part/ShockAbsorber_2", "Shock absorber"},
                                     Pair{"Icon/Part/Coupe/Body_1", "Body"}, Pair{"CarSeat_0", "Car seat"}})
        EXPECT_EQ(TerminalLabels::Kind(type), kind) << type;
    // Node names lose their prefix, a trailing "Text" and trailing digits: "ES_MergeGrid12" gives
    // "merge grid". The two shadow names give an empty string, which means that such a node has no
    // word to offer.
    for (const auto& [name, words] : {Pair{"E_DiamondText", "diamond"}, Pair{"E_IncomeText", "income"}, Pair{"ES_TextWithShadow", ""},
                                      Pair{"EG_Drop", "drop"}, Pair{"ES_MergeGrid12", "merge grid"}, Pair{"E_OutlineShadow", ""}})
        EXPECT_EQ(TerminalLabels::Words(name), words) << name;
    // A suffix, a sign, a colon or a percent mark still leaves a number bare, so it needs a word
    // beside it. A currency sign or "Lv." makes the text speak for itself, and an empty text is
    // not a number.
    for (const char* bare : {"10", "1.2K", "04:59", "0/s", "+3", "45%"}) EXPECT_TRUE(TerminalLabels::IsBareNumber(bare)) << bare;
    for (const char* said : {"$100", "Lv.2", "Free", "", "x"}) EXPECT_FALSE(TerminalLabels::IsBareNumber(said)) << said;
}

// Each accepted line flips the same toggle, so the expected state alternates from line to line. A
// line that did nothing, or pressed twice, fails at the check right after it.
TEST_F(TerminalTest, ControlsAreNamedByNumberPathOrName) {
    ShowBoth();
    EXPECT_TRUE(MusicOn());
    ASSERT_TRUE(Run("1").ok);
    EXPECT_FALSE(MusicOn());
    EXPECT_NE(Take().find("1) Music [off]\n"), std::string::npos);
    ASSERT_TRUE(Run("press Music").ok);
    EXPECT_TRUE(MusicOn());
    ASSERT_TRUE(Run("press Toggle_Music").ok);
    EXPECT_FALSE(MusicOn());
    ASSERT_TRUE(Run("Music").ok) << "a caption alone presses";
    EXPECT_TRUE(MusicOn());
    ASSERT_TRUE(Run("\"Music\"").ok);
    EXPECT_FALSE(MusicOn());
    ASSERT_TRUE(Run("press UI_TermPanel/Panel/Toggle_Music/E_Text").ok) << "a path reaches the control above the node";
    EXPECT_TRUE(MusicOn());
    EXPECT_NE(Take().find("1) Music [on]\n"), std::string::npos);

    // Closing the pop-up by its path: the screen shows without it, and OK is no longer covered.
    ASSERT_TRUE(Run("press UI_TermPop/ES_CloseBtn/E_CloseButton").ok);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(Windows(), &UITermPop::StaticType()));
    std::string printed = Take();
    EXPECT_EQ(printed.find("UI_TermPop"), std::string::npos) << printed;
    // The line end straight after "OK" is what proves that the "(covered)" note is gone. The
    // button also keeps its number 2.
    EXPECT_NE(printed.find("  2) OK\n"), std::string::npos) << printed;
    ASSERT_TRUE(Run("Close").ok) << "one Close is left";
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(Windows(), &UITermPanel::StaticType()));
    EXPECT_NE(Take().find("(no window shown)"), std::string::npos);
}

TEST_F(TerminalTest, ARefusedCommandSaysWhyAndChangesNothing) {
    ShowBoth();
    struct Case {
        const char* line;
        const char* why;
    };
    // The pairs probe neighbouring rules. A hidden button is "no control" when asked for by name
    // and "no node" when asked for by path. A caption that fits two controls is refused with both
    // numbers and paths, with or without "press". "nan" has its own row because it reads as a
    // number, yet both nan < 0 and nan > 86400 are false, so a check for values outside the range
    // would let it through. The point 5000 lies beyond the screen's width of 1242.
    const Case cases[] = {
        {"99", "no control 99: 1 to 8 on screen"},
        {"0", "no control 0: 1 to 8 on screen"},
        {"press Close", "\"Close\" fits 2 controls: 4) UI_TermPanel/Panel/ES_CloseBtn/E_CloseButton, "
                        "8) UI_TermPop/ES_CloseBtn/E_CloseButton; name one by its number or path"},
        {"press OK", "press OK: blocked by UI_TermPop"},
        {"press Locked", "press Locked: not interactable"},
        {"press Hidden", "no control named \"Hidden\" on screen"},
        {"press UI_TermPanel/Panel/E_Hidden", "no node UI_TermPanel/Panel/E_Hidden in the visible windows"},
        {"Close", "\"Close\" fits 2 controls: 4) UI_TermPanel/Panel/ES_CloseBtn/E_CloseButton, "
                  "8) UI_TermPop/ES_CloseBtn/E_CloseButton; name one by its number or path"},
        {"Locked", "press Locked: not interactable"},
        {"press", "press needs a control: its number, path or name"},
        {"hold Music", "hold needs a control and the seconds to hold it, more than 0 and at most 3600 (hold 3 1.5)"},
        {"hold Music -1", "hold needs a control and the seconds to hold it, more than 0 and at most 3600 (hold 3 1.5)"},
        {"wait soon", "wait needs the seconds to run, from 0 to 86400"},
        {"wait nan", "wait needs the seconds to run, from 0 to 86400"},
        {"tap 5000 10", "tap needs a point on the screen: X from 0 to 1242, Y from 0 to 2688 (from the bottom left)"},
        {"drag ES_MergeGrid1 ES_MergeGrid2", "drag: ES_MergeGrid1 cannot be dragged"},
        {"drag \"Body Lv2\" Music", "drag: Music takes no drop"},
        {"drag Nothing Music", "no control named \"Nothing\" on screen"},
        {"NoSuchCommand 3", "unknown command \"NoSuchCommand\" (\"help\" lists the commands)"},
        {"GetSpeedUpItem lots", "GetSpeedUpItem: \"lots\" is not a whole number; nothing changed"},
    };
    // Taken with its header, so an equal screen later also means the same frame number and time.
    // Screen returns its text without writing to the stream, which is why the output can still be
    // expected empty after it was called.
    const std::string before = front->Screen();
    const int64_t frame = game.Host().FrameCount();
    // Empties the stream of what the two shows printed; otherwise the first case would find that
    // text and fail.
    Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TerminalFrontEnd::Result result = Run(c.line);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.why, c.why);
        EXPECT_EQ(game.Host().FrameCount(), frame) << "a refused command ran frames";
        EXPECT_EQ(front->Screen(), before);
        EXPECT_TRUE(MusicOn());
        EXPECT_EQ(Take(), "") << "the reason is the caller's to print";
    }
}

// A number is given when a control is first seen and belongs to that control from then on. New
// controls take the next free numbers in screen order, so the order of showing windows decides the
// numbers here, while the layers decide the order of the lines.
TEST_F(TerminalTest, NumbersStayWithTheirControlsWhileOthersComeAndGo) {
    ShowWindow<UITermPop>();
    EXPECT_EQ(Body(), "PopUp: UI_TermPop\n  Notice: 5 $\n  1) Close\n");
    // The panel lists above the pop-up, yet the pop-up's Close keeps its number.
    ShowWindow<UITermPanel>();
    const std::string panel = "Normal: UI_TermPanel\n"
                              "  Options\n"
                              "  2) Music [on]\n"
                              "  3) OK (covered)\n"
                              "  4) Locked (disabled)\n"
                              "  Drag the part / onto a cell\n";
    // The panel's lines are split in two at the spot where the hidden button sits in the template,
    // so that its new line can be put between them below.
    const std::string rest = "  5) Close\n"
                             "  6) drop: ES_MergeGrid1\n"
                             "  7) drag: Body Lv2\n"
                             "  8) drop: ES_MergeGrid2\n";
    EXPECT_EQ(Body(), panel + rest + "PopUp: UI_TermPop\n  Notice: 5 $\n  1) Close\n");
    // A control that shows up takes the next number and moves no other.
    game.Host().Find("/Global/UIRoot/Normal/UI_TermPanel/Panel/E_Hidden")->SetActive(true);
    // The button gets 9, the next number after 8, although it is listed between 4 and 5. No frame
    // runs between the activation and this check, so the screen is read from the nodes as they
    // stand.
    EXPECT_EQ(Body(), panel + "  9) Hidden\n" + rest + "PopUp: UI_TermPop\n  Notice: 5 $\n  1) Close\n");

    // A number whose control went is refused, not handed to another.
    ASSERT_TRUE(Run("1").ok);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(Windows(), &UITermPop::StaticType()));
    const int64_t frame = game.Host().FrameCount();
    // A number that was once given is refused with the name of its control. The number 10 was
    // never given, so its refusal states the range that is left, 2 to 9.
    TerminalFrontEnd::Result gone = Run("1");
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.why, "control 1 (Close) is no longer on screen");
    EXPECT_EQ(game.Host().FrameCount(), frame);
    EXPECT_EQ(Run("10").why, "no control 10: 2 to 9 on screen");
    EXPECT_TRUE(Run("Close").ok) << "one Close is left on screen";
}

TEST_F(TerminalTest, DragsAPartOntoACell) {
    ShowWindow<UITermPanel>();
    // The three lines name the same part and cell in different ways: quoted caption and node name,
    // a caption of two words without quotes and a number, then a number and a path. With the panel
    // alone, 5 is the first cell, 6 the part in it and 7 the second cell.
    for (const char* line : {"drag \"Body Lv2\" ES_MergeGrid2", "drag Body Lv2 7", "drag 6 UI_TermPanel/Panel/Board/ES_MergeGrid2"}) {
        SCOPED_TRACE(line);
        // A drag leaves the part where it was dropped, and nothing in the test's window puts it
        // back. Without this reset the second drag would start with the part already on its
        // target.
        game.Host().Find("/Global/UIRoot/Normal/UI_TermPanel/Panel/Board/ES_MergeGrid1/ES_Item")->SetLocalPosition({0, 0, 0});
        TerminalFrontEnd::Result result = Run(line);
        EXPECT_TRUE(result.ok) << result.why;
    }
    // Onto its own place: the finger never moves, so no drag begins.
    game.Host().Find("/Global/UIRoot/Normal/UI_TermPanel/Panel/Board/ES_MergeGrid1/ES_Item")->SetLocalPosition({0, 0, 0});
    TerminalFrontEnd::Result result = Run("drag 6 5");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, "drag: the drag of Body Lv2 did not begin");
}

TEST_F(TerminalTest, AConsoleCommandShowsInTheHeaderAndTheSameScreenNeverPrintsTwiceInARow) {
    ShowWindow<UITermPanel>();
    Take();
    ASSERT_TRUE(Run("SetMoney 5000").ok);
    std::string printed = Take();
    // Position 0 is checked, not mere presence: the console's answer has to be printed ahead of
    // the screen that shows the new amount.
    EXPECT_EQ(printed.find("money: 5000\n"), 0u) << "the console's answer comes first: " << printed;
    EXPECT_NE(printed.find(", money 5000, gems "), std::string::npos) << printed;
    EXPECT_EQ(Count(printed, "== frame"), 1) << printed;

    // Nothing changed (no frame ran: the idle income moves the money): neither a look nor a wait
    // prints the screen again.
    ASSERT_TRUE(Run("look").ok);
    ASSERT_TRUE(Run("").ok);
    ASSERT_TRUE(Run("wait 0").ok);
    printed = Take();
    EXPECT_EQ(Count(printed, "== frame"), 0) << printed;
    // Three lines ran and two notes came, so one of the three adds nothing at all to the output.
    EXPECT_EQ(Count(printed, "(no change since the screen above)\n"), 2) << printed;

    // After other output a look shows it again; a change shows without being asked.
    EXPECT_FALSE(Run("99").ok);
    // Execute only returns the reason, so the test prints it as a caller would. That puts other
    // text below the last screen, and the next look has to print the screen in full again.
    front->Print("no control 99: 1 to 7 on screen");
    ASSERT_TRUE(Run("look").ok);
    EXPECT_EQ(Count(Take(), "== frame"), 1);
    ASSERT_TRUE(Run("1").ok);
    EXPECT_EQ(Count(Take(), "== frame"), 1);
}

TEST_F(TerminalTest, WaitRunsItsSecondsOfFramesAndHelpListsTheConsoleCommands) {
    const int64_t frame = game.Host().FrameCount();
    ASSERT_TRUE(Run("wait 0.5").ok);
    // Half a second comes to 30 frames, so a waited second is 60 frames.
    EXPECT_EQ(game.Host().FrameCount(), frame + 30);
    ASSERT_TRUE(Run("help").ok);
    std::string printed = Take();
    EXPECT_NE(printed.find("  drag A B "), std::string::npos) << printed;
    EXPECT_NE(printed.find("  SetMoney - SetMoney with input\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("  help - "), std::string::npos) << "the console's own help is the terminal's";
    EXPECT_NE(printed.find("F2 is a five-finger touch (it shows or hides the console's log window)"), std::string::npos) << printed;
}

TEST_F(TerminalTest, AFailingScriptLineNamesItsFileAndLineSavesAndEndsWithTwo) {
    ShowWindow<UITermPanel>();
    // The file is removed first, so that finding it after the run proves this run wrote it.
    fs::remove(game.SaveFilePath());
    TerminalFrontEnd::RunOptions run;
    run.scriptName = "play.txt";
    run.script = {"# flips the music", "press Music", "", "SetMoney 777", "press Nothing", "press Music"};
    std::atomic<bool> stop{false};
    EXPECT_EQ(front->Run(run, stop), 2);
    std::string printed = Take();
    EXPECT_NE(printed.find("> press Music\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("play.txt:5: no control named \"Nothing\" on screen\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("# flips"), std::string::npos) << "comments are not run";
    EXPECT_TRUE(game.Host().HasQuit());
    EXPECT_TRUE(fs::exists(game.SaveFilePath())) << "the failing run saved";
    EXPECT_EQ(Count(printed, "> press Music\n"), 1) << "the line after the failing one did not run";
}

TEST_F(TerminalTest, AScriptEndsWithQuitAndInputLinesRunUntilTheInputEnds) {
    ShowWindow<UITermPanel>();
    std::atomic<bool> stop{false};
    // Holds one case per line: a good press, a refused number, a line of 5000 bytes against the
    // limit of 4096, a blank line and a last command without a line end. Unlike a failing script
    // line, the refused number does not stop the run, which still returns 0.
    std::istringstream input("press Music\n99\n" + std::string(5000, 'x') + "\n\nSetMoney 42");
    TerminalFrontEnd::RunOptions run;
    run.script = {"press Music"};
    run.input = &input;
    EXPECT_EQ(front->Run(run, stop), 0);
    std::string printed = Take();
    // The script's press turns the music off and the first input line turns it on again, so "on"
    // shows that both sources were run.
    EXPECT_TRUE(MusicOn()) << "pressed twice";
    EXPECT_NE(printed.find("no control 99: 1 to 7 on screen\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("a line longer than 4096 bytes was ignored\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("xxxx"), std::string::npos);
    EXPECT_NE(printed.find(", money 42, "), std::string::npos) << "the last line needs no line end: " << printed;
    EXPECT_FALSE(game.Host().HasQuit()) << "the end of the input leaves the quit to the caller";

    // Clearing the options also drops the pointer to the used-up input, so this second run is made
    // of its script alone.
    run = {};
    run.script = {"quit", "press Music"};
    EXPECT_EQ(front->Run(run, stop), 0);
    EXPECT_TRUE(front->QuitAsked());
    EXPECT_TRUE(game.Host().HasQuit());
    // The echo is the whole output: the press after "quit" was not run, and no further screen was
    // printed.
    EXPECT_EQ(Take(), "> quit\n");
}

TEST_F(TerminalTest, TheFrameCapEndsTheRun) {
    std::atomic<bool> stop{false};
    // Read after the boot, which has already run frames. The cap is expected at this number plus
    // 100, so it counts from the call and not from the first frame of the game.
    const int64_t frame = game.Host().FrameCount();
    front->CapFrames(100);
    TerminalFrontEnd::RunOptions run;
    // One second is 60 frames, less than the cap. The other 40 run after the script is done, which
    // shows that a run with neither input nor "quit" goes on until the cap ends it.
    run.script = {"wait 1"};
    run.realTime = false;
    EXPECT_EQ(front->Run(run, stop), 0);
    EXPECT_TRUE(game.Host().HasQuit());
    EXPECT_EQ(game.Host().FrameCount(), frame + 100);
}

TEST(TerminalStatusTest, ValuesKeepTheirOrderAndANameAddedAgainReplacesItsGetter) {
    // The list is shared by the whole process, so it is cleared to keep names added elsewhere out
    // of the comparison.
    TerminalStatus::Clear();
    TerminalStatus::Add("fuel", [] { return std::string("7"); });
    TerminalStatus::Add("tickets", [] { return std::string(); });
    TerminalStatus::Add("fuel", [] { return std::string("8"); });
    using Values = std::vector<std::pair<std::string, std::string>>;
    // "fuel" keeps its first place but answers with the getter added last, and an empty answer is
    // shown as "-". The extra parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ(TerminalStatus::Values(), (Values{{"fuel", "8"}, {"tickets", "-"}}));
    TerminalStatus::Clear();
    TerminalStatus::AddCurrencies();
    EXPECT_EQ(TerminalStatus::Values(), (Values{{"money", "-"}, {"gems", "-"}, {"fuel", "-"}, {"tickets", "-"}})) << "no player, no values";
}

} // namespace
