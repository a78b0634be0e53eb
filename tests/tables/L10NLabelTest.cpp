/*
 * Checks how labels bound to a text key follow language changes: a binding renders when it wakes,
 * subscribes to the language event, rerenders with its stored arguments on a change and drops out
 * when destroyed. The fixture adds a node host to the shared core with its loaded tables. A test
 * calls AddL10NEvent first, then wakes its bindings, then drives ChangeLanguage and reads the
 * label text and the number of subscribers. That order counts: a binding woken before the event
 * exists shows its text but does not subscribe.
 */
#include "L10NTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/TempFolder.h"
#include "tables/L10NHelper.h"
#include "tables/RichTextL10NBehaviour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace Quarvel;
using Platform::Node;
using Platform::TextLabel;

namespace {

class L10NLabelTest : public L10NTest::L10NCoreTest {
protected:
    // The base goes first, because it loads the tables that bindings look their texts up in when
    // they wake.
    void SetUp() override {
        L10NCoreTest::SetUp();
        host = std::make_unique<Platform::Host>();
    }
    // Runs in the reverse order of SetUp, so the nodes and their bindings go while the core and
    // its tables still stand.
    void TearDown() override {
        host.reset();
        L10NCoreTest::TearDown();
    }

    // A label bound to `key`, set up while its node is inactive (as a window asset is) and then
    // woken.
    RichTextL10NBehaviour* Bind(const std::string& name, const std::string& key, FormatArgs args = {}) {
        Node* node = host->CreateNode(name);
        node->SetActive(false);
        // The binding finds this label by itself on waking, as no label is set on it here.
        node->AddComponent<TextLabel>();
        auto* binding = node->AddComponent<RichTextL10NBehaviour>();
        binding->SetKey(key);
        binding->SetObj(args);
        // Waking does the first render, so the key and the arguments must be in place by now. It
        // also subscribes the binding if the event exists.
        node->SetActive(true);
        return binding;
    }
    static std::string TextOf(const RichTextL10NBehaviour* binding) { return binding->GetComponent<TextLabel>()->Text(); }

    std::unique_ptr<Platform::Host> host;
};

TEST_F(L10NLabelTest, BoundLabelsRerenderWithTheirArgumentsOnALanguageChange) {
    AddL10NEvent();
    RichTextL10NBehaviour* count = Bind("Count", "Text/Count", {5});
    RichTextL10NBehaviour* pair = Bind("Pair", "Text/Pair", {"1.23K", 2});
    // With no arguments the placeholder stays as written, here and after each change.
    RichTextL10NBehaviour* plain = Bind("Plain", "Text/Count");
    EXPECT_TRUE(count->IsSubscribed());
    EXPECT_EQ(events->OnLanguageChanged.Count(), 3u);
    EXPECT_EQ(TextOf(count), "EN 5");
    EXPECT_EQ(TextOf(pair), "EN 1.23K of 2");
    EXPECT_EQ(TextOf(plain), "EN {0}");

    // No binding is touched between the two checks: "EN 5" becomes "DE 5" from the key and the
    // argument that the binding kept.
    L10NEventSystem::ChangeLanguage(*events, 15);
    EXPECT_EQ(TextOf(count), "DE 5");
    EXPECT_EQ(TextOf(pair), "DE 1.23K of 2");
    EXPECT_EQ(TextOf(plain), "DE {0}");

    // A set without arguments keeps the last ones; an empty key keeps the key.
    count->SetObj({});
    count->SetKey("");
    L10NEventSystem::ChangeLanguage(*events, 40);
    EXPECT_EQ(TextOf(count), "CN 5");
    // RefreshText renders the new argument in the current language, with no language change
    // needed.
    count->SetObj({7});
    count->RefreshText();
    EXPECT_EQ(TextOf(count), "CN 7");
    // 6 has no column of its own and falls back to English.
    L10NEventSystem::ChangeLanguage(*events, 6);
    EXPECT_EQ(TextOf(count), "EN 7");
}

TEST_F(L10NLabelTest, ADestroyedLabelNoLongerReceivesTheChange) {
    AddL10NEvent();
    RichTextL10NBehaviour* gone = Bind("Gone", "Text/Count", {1});
    RichTextL10NBehaviour* stays = Bind("Stays", "Text/Count", {2});

    // A binding that drives a label on another node: once the binding's node is destroyed the
    // label keeps the text it had.
    Node* labelNode = host->CreateNode("Label");
    TextLabel* label = labelNode->AddComponent<TextLabel>();
    Node* driver = host->CreateNode("Driver");
    driver->SetActive(false);
    auto* remote = driver->AddComponent<RichTextL10NBehaviour>();
    // The driver node has no TextLabel, so the target has to be set by hand before the node wakes.
    remote->label = label;
    remote->SetKey("Text/Count");
    remote->SetObj({3});
    driver->SetActive(true);
    EXPECT_EQ(label->Text(), "EN 3");
    // Two labels and the driver are subscribed. The counts below build on this, so the test stops
    // here if it is wrong.
    ASSERT_EQ(events->OnLanguageChanged.Count(), 3u);

    host->Destroy(gone->NodePtr());
    host->Destroy(driver);
    // Both bindings leave the event inside Destroy, before FlushDestroyed has run: 3 - 2 = 1.
    EXPECT_EQ(events->OnLanguageChanged.Count(), 1u);
    L10NEventSystem::ChangeLanguage(*events, 14);
    EXPECT_EQ(TextOf(stays), "FR 2");
    EXPECT_EQ(label->Text(), "EN 3");

    // Destroying the binding alone unsubscribes it too; then the frame frees the memory.
    host->Destroy(stays);
    EXPECT_EQ(events->OnLanguageChanged.Count(), 0u);
    host->FlushDestroyed();
    // No subscriber is left, so this change must not reach the freed bindings.
    L10NEventSystem::ChangeLanguage(*events, 10);
    EXPECT_EQ(label->Text(), "EN 3");
}

TEST_F(L10NLabelTest, ALabelDestroyedDuringTheNoticeIsSkipped) {
    AddL10NEvent();
    RichTextL10NBehaviour* first = Bind("First", "Text/Count", {1});
    // Closes the window of `second`, and its memory goes at once, before `second` is reached.
    Node* secondNode = nullptr;
    events->OnLanguageChanged.Add([&] {
        host->Destroy(secondNode);
        host->FlushDestroyed();
    });
    RichTextL10NBehaviour* second = Bind("Second", "Text/Count", {2});
    secondNode = second->NodePtr();
    RichTextL10NBehaviour* third = Bind("Third", "Text/Count", {3});

    // Subscribers run in the order they were added: `first`, the closing callback, `second`,
    // `third`. When the callback frees `second`, the event is in the middle of its round and must
    // pass over the removed entry and still reach `third`.
    L10NEventSystem::ChangeLanguage(*events, 15);
    EXPECT_EQ(TextOf(first), "DE 1");
    EXPECT_EQ(TextOf(third), "DE 3");
    // Four were subscribed, counting the callback itself, and `second` is gone.
    EXPECT_EQ(events->OnLanguageChanged.Count(), 3u);
}

TEST_F(L10NLabelTest, TheLabelIsTakenFromTheSameNodeWhenNotSet) {
    AddL10NEvent();
    RichTextL10NBehaviour* binding = Bind("Title", "Text/Column");
    // Bind sets no label, so this one was filled in from the same node.
    EXPECT_EQ(binding->label.Get(), binding->GetComponent<TextLabel>());
    EXPECT_EQ(TextOf(binding), "EN");

    // Without a label or a key, refreshing does nothing.
    Node* bare = host->CreateNode("Bare");
    auto* lonely = bare->AddComponent<RichTextL10NBehaviour>();
    lonely->SetKey("Text/Column");
    lonely->RefreshText();
    EXPECT_FALSE(lonely->label);
    // Also passes over `lonely`, which has a key but no label to write to.
    L10NEventSystem::ChangeLanguage(*events, 15);
    EXPECT_EQ(TextOf(binding), "DE");

    Node* keyless = host->CreateNode("Keyless");
    TextLabel* keylessLabel = keyless->AddComponent<TextLabel>();
    keylessLabel->SetText("as authored");
    // With no key set, neither adding the binding nor the change below may overwrite the authored
    // text.
    keyless->AddComponent<RichTextL10NBehaviour>();
    L10NEventSystem::ChangeLanguage(*events, 10);
    EXPECT_EQ(keylessLabel->Text(), "as authored");
}

TEST_F(L10NLabelTest, ALabelWokenBeforeTheNoticeExistsShowsItsTextAndWarns) {
    Platform::LogCapture log;
    RichTextL10NBehaviour* early = Bind("Early", "Text/Count", {9});
    EXPECT_EQ(TextOf(early), "EN 9");
    EXPECT_FALSE(early->IsSubscribed());
    // The capture was opened before Bind, so it holds the warning given on waking, which names the
    // key.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "Text/Count"), 1);
    AddL10NEvent();
    L10NEventSystem::ChangeLanguage(*events, 15);
    // Adding the event later does not subscribe a label that is already awake: the language is
    // German now, yet the text stays English.
    EXPECT_EQ(TextOf(early), "EN 9");
}

TEST_F(L10NLabelTest, LabelsOutliveTheNoticeSafely) {
    AddL10NEvent();
    RichTextL10NBehaviour* binding = Bind("Label", "Text/Count", {1});
    // The event goes first, while the binding is still subscribed to it, so destroying the binding
    // afterwards has to cope with an event that is gone.
    events->Dispose();
    host->Destroy(binding->NodePtr());
    // The binding can still be read here because FlushDestroyed, which frees the memory, has not
    // run.
    EXPECT_FALSE(binding->IsSubscribed());
}

TEST_F(L10NLabelTest, WindowTemplatesPlaceBoundLabels) {
    AddL10NEvent();
    // The template below names its components as text, so they must be registered before it is
    // loaded.
    RegisterL10NComponents(Platform::ComponentRegistry::Instance());
    Node* first = nullptr;
    Node* second = nullptr;
    {
        // The folder goes at the end of this block: the copies need no file.
        TestSupport::TempFolder dir("l10n-templates");
        const std::filesystem::path ui = std::filesystem::path(dir.Path()) / "ui";
        std::filesystem::create_directories(ui);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it. The label path starts from E_Driver itself: ".." is its
        // parent and E_Title its sibling.
        std::ofstream(ui / "UI_Title.ui") << "UI_Title\n"
                                             "  E_Title TextLabel RichTextL10NBehaviour(key=Text/Column)\n"
                                             "  E_Driver RichTextL10NBehaviour(key=Text/Count label=../E_Title)\n";
        host->Assets().SetRoot(dir.Path());
        auto* tpl = host->Assets().Load<Platform::Template>("ui/UI_Title");
        ASSERT_NE(tpl, nullptr) << (host->Assets().LastErrors().empty() ? "" : host->Assets().LastErrors()[0]);
        first = host->Assets().Instantiate(*tpl);
        second = host->Assets().Instantiate(*tpl);
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // E_Driver wakes after E_Title and writes the label of the copy it belongs to.
    TextLabel* label = first->Find("E_Title")->GetComponent<TextLabel>();
    EXPECT_EQ(first->Find("E_Driver")->GetComponent<RichTextL10NBehaviour>()->label.Get(), label);
    EXPECT_EQ(label->Text(), "EN {0}");
    // Two copies with two bindings each.
    EXPECT_EQ(events->OnLanguageChanged.Count(), 4u);
    host->Destroy(second);
    L10NEventSystem::ChangeLanguage(*events, 15);
    EXPECT_EQ(first->Find("E_Title")->GetComponent<RichTextL10NBehaviour>()->key, "Text/Column");
    // Both bindings of the copy write this label on a change. E_Driver runs after E_Title, so its
    // text is the one that remains: "DE", then "DE {0}".
    EXPECT_EQ(label->Text(), "DE {0}");
    EXPECT_EQ(events->OnLanguageChanged.Count(), 2u);
}

} // namespace
