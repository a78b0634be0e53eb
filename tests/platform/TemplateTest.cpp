/*
 * Loads templates and small data files through the host's asset store, puts instances into a scene
 * and checks their fields, handles and independence from each other, then feeds in malformed files
 * and checks the errors. A template's text names component classes, which are looked up in the
 * process-wide ComponentRegistry, so a class has to be registered before a template that uses it
 * is loaded. Load builds a Template, and Instantiate turns it into a live tree whose components
 * wake. The asset store keeps what it has read until it is unloaded or SetRoot is called, which
 * the tests that rewrite a file depend on.
 */
#include "UiTestSupport.h"

#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
using namespace uitest;
namespace fs = std::filesystem;

namespace {

// A game behaviour with editor-set fields, registered the way the game registers its own.
struct Probe : Behaviour {
    int count = 0;
    Handle<Node> target;
    Handle<Toggle> toggle;
    int awakes = 0;
    // Starts at a value that no template here sets, which keeps two mistakes apart: -1 means Awake
    // never ran, 0 means it ran before the fields were filled in.
    int countAtAwake = -1;
    void Awake() override {
        ++awakes;
        countAtAwake = count;
    }
};

// The registry outlives each test and one test below registers Probe with other members behind the
// same names. Running this in every SetUp puts the normal mapping back, so the order of the tests
// does not matter.
void RegisterProbe() {
    ComponentRegistry::Instance()
        .Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("target", &Probe::target)
        .Field("toggle", &Probe::toggle);
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbe();
        host.Assets().SetRoot(DataDir());
    }
    Host host;
};

TEST_F(TemplateTest, NestedClassesInstantiateWithTheirOverrides) {
    auto* tpl = host.Assets().Load<Template>("ui/UI_Test");
    ASSERT_NE(tpl, nullptr) << (host.Assets().LastErrors().empty() ? "" : host.Assets().LastErrors()[0]);
    // Looking at the root before instantiating also decides which path this test takes: a template
    // that has been looked into keeps its original, so the instance below is a true copy. The test
    // of the first instance covers the other path.
    EXPECT_FALSE(tpl->Root().InScene());
    Node* canvas = MakeCanvas(host, "Canvas");
    Node* ui = host.Assets().Instantiate(*tpl, canvas);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Name(), "UI_Test");
    EXPECT_EQ(ui->Parent(), canvas);

    // ES_Pair is ESPair; its Left and Right are ESCounter, each with its own overrides.
    Node* pair = ui->Find("Panel/ES_Pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_NE(pair->GetComponent<HorizontalLayoutGroup>(), nullptr);
    TextLabel* left = ui->Find("Panel/ES_Pair/Left/E_Text")->GetComponent<TextLabel>();
    TextLabel* right = ui->Find("Panel/ES_Pair/Right/E_Text")->GetComponent<TextLabel>();
    EXPECT_EQ(left->Text(), "left");
    EXPECT_EQ(left->fontSize, 50);
    EXPECT_EQ(right->Text(), "right");
    EXPECT_EQ(right->fontSize, 30); // from the counter
    EXPECT_NE(ui->Find("Panel/ES_Pair/Left/E_Btn")->GetComponent<Button>(), nullptr);
    EXPECT_NE(ui->Find("Panel/ES_Pair/Right/E_Btn")->GetComponent<Button>(), nullptr);
    ASSERT_NE(ui->Find("Panel/ES_Pair/Extra"), nullptr);
    EXPECT_EQ(ui->Find("Panel/ES_Pair/Extra")->GetComponent<Image>()->color, (Color{1, 0, 0, 128.0f / 255}));
    Image* icon = ui->Find("Panel/ES_Pair/Left")->GetComponent<Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->Name(), "T_钱");
    EXPECT_EQ(icon->sprite->size, (Vec2{64, 64}));

    // Fields are copied and handles into the tree point into the copy; awake ran with them.
    Node* toggleNode = ui->Find("Panel/E_Toggle");
    auto* toggle = toggleNode->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    // The handle has to lead to the Check image of this instance. One that still led into the
    // template's tree would compare unequal, since that tree has its own Check.
    EXPECT_EQ(toggle->graphic.Get(), toggleNode->Find("Check")->GetComponent<Image>());
    Probe* probe = ui->Find("Panel/E_Probe 1")->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->awakes, 1);
    // Awake saw the 3 from the template, so fields are written before components wake.
    EXPECT_EQ(probe->countAtAwake, 3);
    EXPECT_EQ(probe->target.Get(), toggleNode);
    EXPECT_EQ(probe->toggle.Get(), toggle);
    EXPECT_EQ(probe->GetNode().LocalPosition(), (Vec3{0, 0, 5}));
    EXPECT_FALSE(ui->Find("Panel/E_Hidden")->ActiveSelf());

    // A second copy is independent of the first.
    Node* second = host.Assets().Instantiate(*tpl, canvas);
    second->Find("Panel/ES_Pair/Left/E_Text")->GetComponent<TextLabel>()->SetText("changed");
    EXPECT_EQ(left->Text(), "left");
    // The same rule for the second copy: its probe refers to its own toggle, not to that of the
    // first copy or of the template.
    EXPECT_EQ(second->Find("Panel/E_Probe 1")->GetComponent<Probe>()->toggle.Get(),
              second->Find("Panel/E_Toggle")->GetComponent<Toggle>());
    EXPECT_EQ(host.Assets().LoadCount(), 2); // the template and its sprite, once each
}

// What an instance of ui/UI_Test holds, whether it is the built tree itself or a copy of it.
void ExpectTestWindow(Node& ui, Node* canvas) {
    // Expects a fresh instance, before a test changes its texts. The lookups below are followed
    // without null checks, so a missing node ends the run with a crash instead of a failed check.
    EXPECT_EQ(ui.Name(), "UI_Test");
    EXPECT_EQ(ui.Parent(), canvas);
    EXPECT_TRUE(ui.InScene());
    EXPECT_EQ(ui.Find("Panel/ES_Pair/Left/E_Text")->GetComponent<TextLabel>()->Text(), "left");
    EXPECT_EQ(ui.Find("Panel/ES_Pair/Right/E_Text")->GetComponent<TextLabel>()->fontSize, 30);
    EXPECT_EQ(ui.Find("Panel/ES_Pair/Extra")->GetComponent<Image>()->color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(ui.Find("Panel/ES_Pair/Left")->GetComponent<Image>()->sprite->Name(), "T_钱");
    Node* toggleNode = ui.Find("Panel/E_Toggle");
    EXPECT_EQ(toggleNode->GetComponent<Toggle>()->graphic.Get(), toggleNode->Find("Check")->GetComponent<Image>());
    Probe* probe = ui.Find("Panel/E_Probe 1")->GetComponent<Probe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->countAtAwake, 3);
    EXPECT_EQ(probe->target.Get(), toggleNode);
    EXPECT_EQ(probe->GetNode().LocalPosition(), (Vec3{0, 0, 5}));
    EXPECT_FALSE(ui.Find("Panel/E_Hidden")->ActiveSelf());
}

// The first instance of a template no one looked into is the built tree itself; the template
// builds its original again for what comes next, and every instance is alike.
TEST_F(TemplateTest, TheFirstInstanceIsTheBuiltTreeAndTheOriginalComesBack) {
    auto* tpl = host.Assets().Load<Template>("ui/UI_Test");
    ASSERT_NE(tpl, nullptr);
    Node* canvas = MakeCanvas(host, "Canvas");
    // Root must not be called before this line: a template that has been looked into gives out a
    // copy, and the test would no longer reach the case it is about.
    Node* first = host.Assets().Instantiate(*tpl, canvas);
    ExpectTestWindow(*first, canvas);
    // Changing the first instance before asking for the root shows that the new original comes
    // from the template's lines: a tree taken from the first instance would say "changed".
    first->Find("Panel/ES_Pair/Left/E_Text")->GetComponent<TextLabel>()->SetText("changed");
    const Node& original = tpl->Root();
    EXPECT_NE(&original, first);
    EXPECT_FALSE(original.InScene());
    EXPECT_EQ(original.Find("Panel/ES_Pair/Left/E_Text")->GetComponent<TextLabel>()->Text(), "left");
    EXPECT_EQ(original.Find("Panel/E_Probe 1")->GetComponent<Probe>()->awakes, 0) << "the original never wakes";
    Node* second = host.Assets().Instantiate(*tpl, canvas);
    ExpectTestWindow(*second, canvas);
    EXPECT_EQ(&tpl->Root(), &original) << "a looked-at original is kept, not given away";
    // Of three instances made, the first is destroyed here and a frame is run, so the live count
    // at the end is two, the second and the third.
    host.Destroy(first);
    host.RunFrames(1);
    ExpectTestWindow(*host.Assets().Instantiate(*tpl, canvas), canvas);
    EXPECT_EQ(host.Assets().LiveInstanceCount("ui/UI_Test"), 2);
    EXPECT_EQ(host.Assets().LoadCount(), 2); // the template and its sprite, once each
}

// A template's lines keep the fields they found only while their class's fields stay the same.
TEST_F(TemplateTest, ALineFollowsItsClassRegisteredAgain) {
    auto* tpl = host.Assets().Load<Template>("ui/UI_Test");
    ASSERT_NE(tpl, nullptr);
    // This takes the built tree out of the template without looking into it, so the later call to
    // Root has to build a new one, with the registration that holds by then.
    Node* first = host.Assets().Instantiate(*tpl, MakeCanvas(host, "Canvas"));
    EXPECT_EQ(first->Find("Panel/E_Probe 1")->GetComponent<Probe>()->count, 3);
    // The name count now leads to the member awakes, and the fields come in reverse order. A line
    // that went on using the fields it found at first would still write to count.
    ComponentRegistry::Instance()
        .Register<Probe>("Probe")
        .Field("toggle", &Probe::toggle)
        .Field("target", &Probe::target)
        .Field("count", &Probe::awakes);
    // Built again from the same lines.
    const Probe* probe = tpl->Root().Find("Panel/E_Probe 1")->GetComponent<Probe>();
    // The original never wakes, so this 3 is the value from the template's line, written through
    // the new mapping, and not a number of calls to Awake.
    EXPECT_EQ(probe->awakes, 3);
    EXPECT_EQ(probe->count, 0);
}

TEST_F(TemplateTest, AClassTwiceOnALineGivesTwoComponentsAndCopiesKeepBoth) {
    auto* tpl = host.Assets().Load<Template>("ui/UI_TwoProbes");
    ASSERT_NE(tpl, nullptr);
    // The elements of a braced list are evaluated from left to right, so Root is called first and
    // Instantiate has to copy. In the other order the instance could be the built tree itself, and
    // copying two components of one class would go untested.
    const Node* nodes[] = {&tpl->Root(), host.Assets().Instantiate(*tpl, MakeCanvas(host, "Canvas"))};
    for (const Node* node : nodes) {
        std::vector<Probe*> probes = node->GetComponents<Probe>();
        ASSERT_EQ(probes.size(), 2u) << node->Path();
        EXPECT_EQ(probes[0]->count, 1);
        EXPECT_EQ(probes[1]->count, 2);
    }
}

// The source here is a node already in the scene, not a template, so the copy must carry values
// set by code after the button was made. It wakes like any other instance.
TEST_F(TemplateTest, InstantiatingALiveNodeCopiesItsState) {
    Node* canvas = MakeCanvas(host, "Canvas");
    Button* original = MakeButton(canvas, "Btn", {100, 100});
    original->interactable = false;
    original->GetNode().SetLocalScale({2, 2, 1});
    Node* copy = host.Assets().Instantiate(original->GetNode(), canvas);
    EXPECT_NE(copy, &original->GetNode());
    EXPECT_EQ(copy->Name(), "Btn");
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable);
    EXPECT_TRUE(copy->GetComponent<Button>()->IsAwake());
    EXPECT_EQ(copy->LocalScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(copy->Rect()->anchoredPosition, (Vec2{100, 100}));
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.ListenerCount(), 0u); // listeners are not copied
}

TEST_F(TemplateTest, SmallAssetFiles) {
    AssetStore& assets = host.Assets();
    auto* clip = assets.Load<AudioClip>("audio/ButtonSound");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.25f);
    auto* music = assets.Load<AudioClip>("audio/Long Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->channels, 2);
    auto* skeleton = assets.Load<SkeletonData>("skel/car");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->HasSkin("red"));
    EXPECT_TRUE(skeleton->HasSlot("wheel_back"));
    EXPECT_FLOAT_EQ(skeleton->AnimationDuration("drive"), 0.75f);
    // An unknown animation gives a negative duration, so a caller can tell it from one of length
    // zero.
    EXPECT_LT(skeleton->AnimationDuration("fly"), 0);
    auto* keys = assets.Load<KeyTable>("keys/refs");
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(keys->Get("UI_Test"), nullptr);
    EXPECT_EQ(*keys->Get("UI_Test"), "ui/UI_Test");
    EXPECT_EQ(keys->Get("UI_Nope"), nullptr);
    auto* text = assets.Load<TextAsset>("Configs/tbtest");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "table-bytes");
    EXPECT_EQ(text->Name(), "tbtest");

    // Missing assets are null without an error; a cached asset is loaded once.
    LogCapture log;
    EXPECT_EQ(assets.Load<Sprite>("ui/sprites/T_nope"), nullptr);
    EXPECT_EQ(assets.Load<Template>("ui/UI_Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Taken after the failed loads, so the comparison below concerns just the repeated load of the
    // clip.
    int loads = assets.LoadCount();
    EXPECT_EQ(assets.Load<AudioClip>("audio/ButtonSound"), clip);
    EXPECT_EQ(assets.LoadCount(), loads);

    // The sprites found have paths under ui/sprites, so LoadAll also searches below the folder it
    // is given.
    std::vector<Asset*> sprites = assets.LoadAll("ui", AssetType::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->Path(), "ui/sprites/T_广告");
    EXPECT_EQ(static_cast<Sprite*>(sprites[0])->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(assets.LoadAll("ui/widgets", AssetType::Template).size(), 2u);
    EXPECT_TRUE(assets.LoadAll("nowhere", AssetType::Text).empty());
}

TEST_F(TemplateTest, UnloadKillsHandlesAndUnusedAssetsGo) {
    AssetStore& assets = host.Assets();
    // The handle does not keep its asset loaded against an explicit Unload: it turns false
    // instead. UnloadUnusedAssets differs, as it spares what a handle still refers to.
    Handle<AudioClip> clip = assets.Load<AudioClip>("audio/ButtonSound");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(assets.Unload("audio/ButtonSound", AssetType::AudioClip));
    EXPECT_FALSE(clip);
    EXPECT_FALSE(assets.IsLoaded("audio/ButtonSound", AssetType::AudioClip));
    Handle<AudioClip> again = assets.Load<AudioClip>("audio/ButtonSound");
    EXPECT_TRUE(again);

    // The template's image holds its sprite; once the template goes, so can the sprite.
    auto* tpl = assets.Load<Template>("ui/widgets/ESCounter");
    ASSERT_NE(tpl, nullptr);
    // The result is dropped, so nothing holds this sprite and it counts as unused.
    assets.Load<Sprite>("ui/sprites/T_广告");
    EXPECT_EQ(assets.UnloadUnusedAssets(), 3); // the template, then both sprites; the clip is held
    // The raw pointer tpl did not hold the template, so it must not be used after the call above.
    EXPECT_TRUE(again);
    EXPECT_FALSE(assets.IsLoaded("ui/sprites/T_钱", AssetType::Sprite));
}

TEST_F(TemplateTest, AsyncLoadPolicies) {
    AssetStore& assets = host.Assets();
    // Without a policy set, a load completes in the next frame and not inside the call, even when
    // the file is there.
    auto next = assets.LoadAsync("audio/ButtonSound", AssetType::AudioClip);
    EXPECT_FALSE(next->IsDone());
    host.RunFrames(1);
    ASSERT_TRUE(next->IsDone());
    EXPECT_NE(next->As<AudioClip>(), nullptr);

    assets.SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    bool called = false;
    auto now = assets.LoadAsync("skel/car", AssetType::SkeletonData);
    // The callback is added after the load was asked for, and no frame runs before the check, so
    // OnCompleted itself has to call it when the operation is already done.
    now->OnCompleted([&](AsyncOperation&) { called = true; });
    EXPECT_TRUE(called);
    EXPECT_NE(now->asset(), nullptr);

    // A policy governs the loads asked for after it is set. With three frames the operation is
    // still open after two and done after the third.
    assets.SetAsyncPolicy(AsyncLoadPolicy::AfterFrames(3));
    auto later = assets.LoadAsync("keys/refs", AssetType::KeyTable);
    host.RunFrames(2);
    EXPECT_FALSE(later->IsDone());
    host.RunFrames(1);
    EXPECT_TRUE(later->IsDone());

    assets.SetAsyncPolicy(AsyncLoadPolicy::Failing());
    // The same path completed a load just above, yet this one fails: the policy applies even to an
    // asset that has been asked for before.
    auto failing = assets.LoadAsync("keys/refs", AssetType::KeyTable);
    host.RunFrames(1);
    EXPECT_TRUE(failing->Failed());
    EXPECT_EQ(failing->asset(), nullptr);

    assets.SetAsyncPolicy(AsyncLoadPolicy::NextFrame());
    // A missing asset is not a failed operation: it is done, Failed is false and the asset is
    // null. Code that checks Failed alone would go on to use a null pointer.
    auto missing = assets.LoadAsync("ui/UI_Nope", AssetType::Template);
    host.RunFrames(1);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Failed());
    EXPECT_EQ(missing->asset(), nullptr);
}

// ---- malformed templates

class BadTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // An output stream does not create folders, so this has to come before the first Write,
        // which would otherwise write nothing and say nothing.
        fs::create_directories(dir / "bad");
        // Two classes for the error cases: Inner has a bad value on its second line, and Loop uses
        // itself. They give errors just when another template expands them.
        Write("bad/Inner.ui", "Inner Image\n  Kid TextLabel(fontSize=big)\n");
        Write("bad/Loop.ui", "Loop\n  Again @Loop\n");
        host.Assets().SetRoot(dir.string());
    }
    // The stream is a temporary, so the file is complete and closed when this returns and can be
    // loaded at once.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    TestSupport::TempFolder folder{"vorlane-tpl"};
    // Initialized from folder, so it has to stay declared after it.
    fs::path dir = folder.Path();
    Host host;
};

// A class's expanded description serves all its uses: what one use overrides, however deep,
// must show in neither its other uses nor a later template's.
class ClassUses : public BadTemplates {};

TEST_F(ClassUses, AUseOverridesOnlyItsOwnCopyOfTheClass) {
    // Inner without an @ is a plain node name here and has nothing to do with the class in
    // bad/Inner.ui.
    Write("bad/Box.ui", "Box Image\n  Inner\n    Label TextLabel(fontSize=20)\n");
    Write("bad/A.ui", "A\n  One @Box\n    Inner active=false\n      Label TextLabel(fontSize=40) Image\n  Two @Box\n");
    Write("bad/B.ui", "B\n  Three @Box\n    Inner\n      Added\n");
    auto* a = host.Assets().Load<Template>("bad/A");
    // Loaded from the same store without a SetRoot between, so B may get the description of Box
    // that A already used. Its Label must still have size 20, no Image and an active parent.
    auto* b = host.Assets().Load<Template>("bad/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const Node* one = a->Root().Find("One/Inner/Label");
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(a->Root().Find("One/Inner")->ActiveSelf());
    // Naming TextLabel again in an override changes the component that came from the class and
    // adds no second one. Image was not on the class's Label, so it is added. This differs from
    // one line that names a class twice, which gives two components.
    EXPECT_EQ(one->GetComponents<TextLabel>().size(), 1u);
    EXPECT_EQ(one->GetComponent<TextLabel>()->fontSize, 40);
    EXPECT_NE(one->GetComponent<Image>(), nullptr);
    for (const Node* plain : {a->Root().Find("Two/Inner/Label"), b->Root().Find("Three/Inner/Label")}) {
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(plain->Parent()->ActiveSelf()) << plain->Path();
        EXPECT_EQ(plain->GetComponents<TextLabel>().size(), 1u) << plain->Path();
        EXPECT_EQ(plain->GetComponent<TextLabel>()->fontSize, 20) << plain->Path();
        EXPECT_EQ(plain->GetComponent<Image>(), nullptr) << plain->Path();
    }
    EXPECT_NE(b->Root().Find("Three/Inner/Added"), nullptr);
    EXPECT_EQ(a->Root().Find("One/Inner/Added"), nullptr);
    EXPECT_EQ(a->Root().Find("Two/Inner/Added"), nullptr);
    EXPECT_EQ(a->Root().Find("Two/Inner")->ChildCount(), 1u);
}

TEST_F(BadTemplates, EveryErrorNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Root\n  Child Buton\n", "bad/T.ui:2: unknown component 'Buton'"},
        {"Root\n\n  A Image(colr=#FFFFFF)\n", "bad/T.ui:3: Image has no field 'colr'"},
        {"Root Image(color=#GG0000)", "bad/T.ui:1: bad value '#GG0000' for Image.color"},
        {"Root TextLabel(text=\"abc)", "bad/T.ui:1: unterminated quote"},
        {"Root Image(color=#FFFFFF", "bad/T.ui:1: missing ')'"},
        {"Root\nSecond\n", "bad/T.ui:2: a second root 'Second'"},
        {"Root\n  A @Missing\n", "bad/T.ui:2: unknown template '@Missing'"},
        {"Root\n\tA\n", "bad/T.ui:2: indent with spaces, not tabs"},
        {"Root active=maybe", "bad/T.ui:1: bad value 'maybe' for active"},
        {"Root size=1,2", "bad/T.ui:1: unknown node setting 'size'"},
        {"Root\n  Box Toggle(graphic=Nowhere)\n", "bad/T.ui:2: bad value 'Nowhere' for Toggle.graphic: no node at 'Nowhere'"},
        {"Root\n  X Image(sprite=ui/none)\n", "bad/T.ui:2: bad value 'ui/none' for Image.sprite"},
        {"Root\n  X @Inner\n", "bad/Inner.ui:2: bad value 'big' for TextLabel.fontSize"},
        {"Root\n  X @Loop\n", "bad/Loop.ui:2: the template 'bad/Loop' expands itself"},
        {"# only a comment\n", "bad/T.ui:1: the template is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("bad/T.ui", c.text);
        host.Assets().SetRoot(dir.string()); // forget what was read before
        LogCapture log;
        EXPECT_EQ(host.Assets().Load<Template>("bad/T"), nullptr);
        bool found = false;
        // Searches all the errors and not just the first, since one mistake may be reported along
        // with others.
        for (const std::string& e : host.Assets().LastErrors()) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << (host.Assets().LastErrors().empty() ? "no error" : host.Assets().LastErrors()[0]);
        EXPECT_GE(log.Count(LogLevel::Error, c.error), 1);
    }
}

TEST_F(BadTemplates, BadDataFilesNameTheirLines) {
    Write("bad/list.sprites", "Good size=1,1 color=#FF000080\nBad size=x\nPink color=pink\n");
    Write("bad/s.audio", "Clip length=-1\n");
    Write("bad/k.keys", "A a\nA b\nC\n");
    Write("bad/sk.skel", "skins a\nanimation run\n");
    host.Assets().SetRoot(dir.string());
    // One sprites file describes many sprites, and the mistakes on its second and third lines must
    // not cost the good one on its first.
    const Sprite* good = host.Assets().Load<Sprite>("bad/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->hasColor);
    // The alpha byte survives the way to a float and back: 0x80 is 128, stored as 128 / 255 and
    // written as 80 again.
    EXPECT_EQ(good->color.ToHex(), "#FF000080");
    struct Case {
        std::string path;
        AssetType type;
        const char* error;
    };
    // The path bad/k appears twice because its file has two mistakes. Reading goes on after the
    // first one, and as each case has a new log capture, a load that failed has to report its
    // errors again the next time.
    const Case cases[] = {
        {"bad/Bad", AssetType::Sprite, "bad/list.sprites:2: bad sprite setting 'size=x'"},
        {"bad/Pink", AssetType::Sprite, "bad/list.sprites:3: bad sprite setting 'color=pink'"},
        {"bad/Clip", AssetType::AudioClip, "bad/s.audio:1: bad audio setting 'length=-1'"},
        {"bad/k", AssetType::KeyTable, "bad/k.keys:2: the key 'A' is listed twice"},
        {"bad/k", AssetType::KeyTable, "bad/k.keys:3: expected 'key path'"},
        {"bad/sk", AssetType::SkeletonData, "bad/sk.skel:2: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LogCapture log;
        EXPECT_EQ(host.Assets().Load(c.path, c.type), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
    }
}

} // namespace

namespace {

// The lines of a data file go through one word list, one after another: each line's words must
// be its own, whatever the lines before it held or failed on.
TEST(DataLineWords, EachLineGetsItsOwnWordsThroughOneList) {
    struct Case {
        const char* line;
        bool ok;
        std::vector<std::string> words;
    };
    // The order of the cases matters, as each split finds the words of the one before in the list:
    // three words precede one, a filled list precedes the blank line, and the unterminated quote
    // comes before a line that must succeed. Quotes join with the text next to them, so text="a
    // b"c is the one word text=a bc, while a pair of quotes alone gives an empty word. The
    // carriage return at the end of a line is dropped.
    const std::vector<Case> cases = {
        {"ui/sprites/a_rather_long_sprite_name size=10,20 pivot=0.5,0.5", true,
         {"ui/sprites/a_rather_long_sprite_name", "size=10,20", "pivot=0.5,0.5"}},
        {"short", true, {"short"}},
        {"   ", true, {}},
        {"\"two words\" text=\"a b\"c  # a comment", true, {"two words", "text=a bc"}},
        {"# only a comment", true, {}},
        {"name text=\"open", false, {}},
        {"a\"\"b \"\" c", true, {"ab", "", "c"}},
        {"last\tone\r", true, {"last", "one"}},
    };
    // Declared outside the loop on purpose: a new list for each line would hide words left over
    // from the line before.
    std::vector<std::string> words;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // New for each case, so a message from an earlier line cannot pass for this one's.
        std::string error;
        ASSERT_EQ(TemplateParser::SplitWords(c.line, words, error), c.ok);
        // After a failed split the test looks at the message alone and asks nothing of the list,
        // so callers should not rely on its contents then.
        if (c.ok)
            EXPECT_EQ(words, c.words);
        else
            EXPECT_EQ(error, "unterminated quote");
    }
}

} // namespace
