// The tiny spin on the shipped widget: the swing over its bands on the frame time, the value read
// when it stops, the refusal of bands it cannot swing over, and the disposal of its labels.
#include "GuidesFixture.h"

#include "guides/view/ESTinySpin.h"

using namespace Quarvel;
using namespace guidestest;

namespace {

// Builds the ESTinySpin template, binds its node to a spin entity and drives the swing by running
// game time. The order in SetUp matters: the view component needs the built node, and
// tinySpinBehaviour is expected only after ShowWindowAsync has run. The tests then start and stop
// the swing, or write its angle and bands directly, and read curAngle, onMax and the logged
// errors. A separate test below feeds band text to the template field's setter without this
// fixture.
class TinySpinTest : public GuidesTest {
protected:
    void SetUp() override {
        GuidesTest::SetUp();
        node = Build("ESTinySpin");
        ASSERT_NE(node, nullptr);
        spin = root->AddChild<ESTinySpin>();
        spin->AddComponent<ESTinySpinViewComponent>(node);
        ESTinySpinSystem::ShowWindowAsync(*spin, nullptr).Coroutine();
        ASSERT_TRUE(spin->tinySpinBehaviour);
    }
    // The -999 lies far outside the swing of -60 to 60, so a missing pointer image fails the
    // comparison instead of passing as an angle.
    float PointerAngle() {
        Platform::Image* point = ESTinySpinSystem::View(*spin)->E_PointImage();
        return point == nullptr ? -999 : point->GetNode().LocalEulerAngles().z;
    }
    Platform::Node* node = nullptr;
    ESTinySpin* spin = nullptr;
};

TEST_F(TinySpinTest, DesignerValuesComeFromTheTemplate) {
    const PointerSwing& swing = *spin->tinySpinBehaviour;
    EXPECT_FLOAT_EQ(swing.speed, 10);
    EXPECT_FLOAT_EQ(swing.lineLength, 5);
    ASSERT_EQ(swing.angleItemList.size(), 3u);
    EXPECT_FLOAT_EQ(swing.angleItemList[1].startAngle, 20);
    EXPECT_FLOAT_EQ(swing.angleItemList[1].endAngle, -20);
    EXPECT_FLOAT_EQ(swing.angleItemList[1].value, 2);
    PointerSwing plain;
    EXPECT_FLOAT_EQ(plain.speed, 10);
    EXPECT_FLOAT_EQ(plain.lineLength, 5);
}

TEST_F(TinySpinTest, SwingsSixSecondsUpToTheTopThenTwelveDownToTheBottom) {
    ESTinySpinSystem::StartSpin(*spin);
    ASSERT_TRUE(spin->isSpin);
    RunSeconds(3);
    // At speed 10 the pointer turns 10 degrees a second: 30 after 3 s and 60, the start of the
    // first band, after 6 s.
    EXPECT_NEAR(spin->curAngle, 30, 0.2);
    RunSeconds(3);
    EXPECT_NEAR(spin->curAngle, 60, 0.2);
    EXPECT_FLOAT_EQ(PointerAngle(), spin->curAngle);
    RunSeconds(6);
    // onMax tells the direction: it is set at the top and stays set on the way down, here at 0
    // after 12 s, then clears at the bottom, so second 19 climbs from -60 to -50.
    EXPECT_TRUE(spin->onMax);
    EXPECT_NEAR(spin->curAngle, 0, 0.4);
    RunSeconds(6);
    EXPECT_NEAR(spin->curAngle, -60, 0.4);
    RunSeconds(1);
    EXPECT_FALSE(spin->onMax);
    EXPECT_NEAR(spin->curAngle, -50, 0.6);
    ESTinySpinSystem::StopSpin(*spin);
    const float stopped = spin->curAngle;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(spin->curAngle, stopped);
}

TEST_F(TinySpinTest, StoppedAngleReadsTheFirstBandHoldingIt) {
    struct Case {
        float angle, value;
    };
    // 20 lies on the border of the first two bands: the earlier one holds it.
    const Case cases[] = {{40, 1}, {20, 1}, {10, 2}, {-30, 3}, {60, 1}, {-60, 3}, {61, 0}, {-75, 0}};
    // curAngle is written directly, so the lookup is checked without a running swing. Both ends of
    // a band belong to it (60 gives 1, -60 gives 3), and an angle outside the bands, such as 61,
    // gives 0.
    for (const Case& c : cases) {
        spin->curAngle = c.angle;
        EXPECT_FLOAT_EQ(ESTinySpinSystem::GetCurAngleValue(*spin), c.value) << c.angle;
    }
}

TEST_F(TinySpinTest, RestartGoesFromZeroKeepingTheWayItWent) {
    ESTinySpinSystem::StartSpin(*spin);
    RunSeconds(8); // up to 60, down to 40
    ESTinySpinSystem::StopSpin(*spin);
    ESTinySpinSystem::StartSpin(*spin);
    EXPECT_FLOAT_EQ(spin->curAngle, 0);
    RunSeconds(1);
    // StartSpin resets the angle but leaves onMax set from the earlier descent, so one second
    // leads to -10 and not to 10.
    EXPECT_NEAR(spin->curAngle, -10, 0.2);
}

TEST_F(TinySpinTest, BandsItCannotSwingOverAreRefusedWithOneError) {
    struct Case {
        const char* name;
        std::vector<AngleItem> bands;
    };
    // The second list starts at 10 in its first band and ends at 20 in its last, which puts the
    // bottom above the top.
    const Case cases[] = {{"no bands", {}}, {"bottom above top", {{10, 5, 1}, {40, 20, 2}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        spin->tinySpinBehaviour->angleItemList = c.bands;
        ESTinySpinSystem::StartSpin(*spin);
        EXPECT_FALSE(spin->isSpin);
        RunSeconds(1);
        EXPECT_FLOAT_EQ(spin->curAngle, 0);
        // The count is taken after a second of frames, so the refusal has to be logged at the
        // start and not again on each frame.
        EXPECT_EQ(Errors(), 1) << ErrorText();
    }
}

TEST_F(TinySpinTest, DestroyingTheViewDisposesItsLabels) {
    ESTinySpinViewComponent* view = ESTinySpinSystem::View(*spin);
    std::vector<ESTinySpinItem*> items = {view->ESTinySpinItem1_1(), view->ESTinySpinItem1_2(), view->ESTinySpinItem1_3(),
                                          view->ESTinySpinItem1_4(), view->ESTinySpinItem1_5()};
    for (ESTinySpinItem* item : items) {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->GetComponent<ESTinySpinItemViewComponent>()->E_NumLabel(), nullptr);
    }
    // The handles are taken before the view is removed, because the labels have to be asked about
    // their disposal afterwards.
    std::vector<Ref<ESTinySpinItem>> kept(items.begin(), items.end());
    spin->RemoveComponent<ESTinySpinViewComponent>();
    for (const Ref<ESTinySpinItem>& item : kept) EXPECT_TRUE(item->IsDisposed());
    EXPECT_EQ(Errors(), 0) << ErrorText();
}

} // namespace

namespace {

// The bands as templates write them: "start:end:value", comma separated.
TEST(TinySpinBands, TemplateTextReadsBandsOrNamesWhatIsWrong) {
    // This test has no fixture to set up the components, so it registers them itself before
    // looking up PointerSwing by name.
    Quarvel::RegisterUIComponents(Platform::ComponentRegistry::Instance());
    const Platform::ComponentTypeInfo* info = Platform::ComponentRegistry::Instance().Find("PointerSwing");
    ASSERT_NE(info, nullptr);
    const Platform::FieldInfo* field = info->Field("angleItemList");
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* text;
        size_t bands; // 0 with `ok` false: refused
        bool ok;
    };
    // Empty text is a valid list of no bands. A missing value, a value that is no number, and a
    // bad entry after a good one each refuse the whole text.
    const Case cases[] = {{"60:20:1,20:-20:2,-20:-60:3", 3, true}, {"", 0, true}, {"60:20", 0, false},
                          {"60:20:x", 0, false}, {"60:20:1,oops", 0, false}};
    for (const Case& c : cases) {
        PointerSwing swing;
        Platform::FieldContext ctx;
        const bool ok = field->set(swing, Platform::TemplateValue{c.text, false}, ctx);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) EXPECT_EQ(swing.angleItemList.size(), c.bands) << c.text;
        else EXPECT_EQ(ctx.error, "expected startAngle:endAngle:value") << c.text;
    }
}

} // namespace
