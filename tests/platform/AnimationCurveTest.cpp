/*
 * Checks keyframe curves in two steps: evaluating curves built in code, then reading a curve from
 * a component setting in a template's text. Evaluation is compared with values worked out by hand,
 * both between the keys and outside them. For the reading, a probe component with a curve field is
 * registered first, since the template texts name it; each text is then written to a temporary
 * folder and loaded through a host's asset store. Good text is instantiated and its curve read
 * back, while bad text must yield no template and leave an error.
 */
#include "platform/AnimationCurve.h"
#include "platform/AnimationCurveField.h"
#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Platform;

namespace {

TEST(AnimationCurve, HermiteBetweenKeysAndEndValuesOutside) {
    // Flat tangents: the smooth step 3t^2 - 2t^3 from 0 to 1.
    const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Tangents equal to the slope: a straight line from 2 to 6 over [1, 3].
    const AnimationCurve line({{1, 2, 2, 2}, {3, 6, 2, 2}});
    // Three keys, tangents of their own; the second segment is 2 s long, so its slopes scale by 2.
    const AnimationCurve bumpy({{0, 0, 0, 4}, {1, 1, 0, 0}, {3, 0, -1, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time, expected;
    };
    // For the flat curve at 0.25 the smooth step gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Times
    // outside the keys take the nearest end value, not a continued slope.
    const Case cases[] = {
        {&flat, 0, 0},      {&flat, 0.5f, 0.5f}, {&flat, 0.25f, 0.15625f}, {&flat, 1, 1},
        {&flat, -3, 0},     {&flat, 7, 1},       {&line, 2, 4},             {&line, 1.5f, 3},
        {&line, 0, 2},      {&line, 9, 6},
        // h10 * 1 * 4 at t = 0.5: 0.125 * 4, plus the value part 0.5.
        {&bumpy, 0.5f, 1.0f},
        // Second segment at t = 0.5: 0.5 * 1 + h11 (-0.125) * 2 * -1.
        {&bumpy, 2, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.time);
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f);
    }
    // A curve without keys gives 0. A single key gives its value at every time, whatever its
    // slopes are.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_EQ(AnimationCurve({{2, 7, 1, 1}}).Evaluate(-1), 7);
    EXPECT_EQ(AnimationCurve({{2, 7, 1, 1}}).Evaluate(5), 7);
}

struct CurveProbe : Behaviour {
    AnimationCurve volume;
};

class CurveTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Register<CurveProbe>("CurveProbe").Field("volume", &CurveProbe::volume);
        std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "t");
    }
    // Each text in a file of its own, so that nothing read before is reused.
    const Template* Load(const std::string& text) {
        const std::string name = "t/C" + std::to_string(++files_);
        // The stream is a temporary, so the file is closed and complete when this statement ends,
        // before the load below.
        std::ofstream(std::filesystem::path(folder.Path()) / (name + ".ui")) << text;
        // Setting the root again makes the store look at the folder afresh; it would otherwise not
        // know the file just written.
        host.Assets().SetRoot(folder.Path());
        return host.Assets().Load<Template>(name);
    }
    int files_ = 0;
    // Declared before the host, so the folder is removed only after the host is destroyed.
    TestSupport::TempFolder folder{"vorlane-curve"};
    Host host;
};

TEST_F(CurveTemplates, KeysReadInOrderAndOutOfOrderKeysAreRefusedNamingTheNode) {
    // The middle key leaves out its slopes, which is allowed.
    const Template* good = Load("Root\n  Engine CurveProbe(volume=0:0:0:1,0.5:1,1:0.25:2:2)\n");
    ASSERT_NE(good, nullptr);
    Node* made = host.Assets().Instantiate(*good);
    const AnimationCurve& curve = made->Find("Engine")->GetComponent<CurveProbe>()->volume;
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_EQ(curve.Keys()[0].outTangent, 1);
    EXPECT_EQ(curve.Keys()[2].inTangent, 2);
    EXPECT_EQ(curve.Evaluate(0.5f), 1);

    struct Case {
        const char* text;
        const char* error;
    };
    // Equal times are refused like falling ones, so times must strictly rise. A key with three
    // parts is refused too, as its slopes must come as a pair.
    const Case cases[] = {
        {"Root\n  Engine CurveProbe(volume=0:0,1:1,0.5:2)\n",
         "ui:2: bad value '0:0,1:1,0.5:2' for CurveProbe.volume: the keys of the curve on node 'Engine' are not in ascending time"},
        {"Root\n  Idle CurveProbe(volume=1:0,1:1)\n", "the keys of the curve on node 'Idle' are not in ascending time"},
        {"Root\n  Idle CurveProbe(volume=1:0:3)\n", "for CurveProbe.volume: a key is time:value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(Load(c.text), nullptr);
        bool found = false;
        // The expected text may be just a piece of the error, so any error containing it counts.
        for (const std::string& e : host.Assets().LastErrors()) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << (host.Assets().LastErrors().empty() ? "no error" : host.Assets().LastErrors()[0]);
    }
}

} // namespace
