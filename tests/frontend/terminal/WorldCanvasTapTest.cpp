// A scripted session taps the car's speed-up control, which floats on a world-space canvas, at the
// point where the main camera shows it: the tap does what pressing the control by name does.
#include "core/Global.h"
#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/PointerRouter.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

long Income(const std::string& screen) {
    std::smatch m;
    const std::regex re("\\n  income (\\d+)/s\\n");
    return std::regex_search(screen, m, re) ? std::stol(m[1].str()) : -1;
}

TEST(WorldCanvasTap, ATapAtTheProjectedPointOfAWorldControlPressesIt) {
    TestSupport::TerminalGame session;
    ASSERT_TRUE(session.Start());
    Platform::Host& host = session.game.Host();
    Platform::Node* button = host.Find("Downtown/车辆位置/Car/3DCanvas/ES_Equipment/EG_Drop/E_SpeedUpBtn");
    ASSERT_NE(button, nullptr);
    const Platform::Camera* camera = Quarvel::Global::Instance()->mainCam;
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(Platform::Camera::Active(), camera);
    const Platform::Vec2 point = Platform::RectUtility::CenterOnScreen(*button, camera);
    // Where the camera shows the car: on the screen, above the merge board, not in a corner.
    EXPECT_GT(point.y, Platform::Screen::Height() / 2);
    EXPECT_GT(point.x, 100);
    EXPECT_EQ(host.Pointers().ScreenPointOf(*button), point) << "pressing by name aims at the same point";

    const long before = Income(session.front->Screen());
    ASSERT_GE(before, 0) << session.front->Screen();
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.0f %.0f", point.x, point.y);
    for (int i = 0; i < 10; ++i) {
        auto result = session.front->Execute(tap);
        ASSERT_TRUE(result.ok) << result.why;
    }
    ASSERT_TRUE(session.front->Execute("wait 0.5").ok);
    const long tapped = Income(session.front->Screen());
    EXPECT_GT(tapped, before) << "the taps speed the car up, as presses by name do";

    // The same number of presses by name raise it as far again.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(session.front->Execute("press E_SpeedUpBtn").ok);
    ASSERT_TRUE(session.front->Execute("wait 0.5").ok);
    EXPECT_GE(Income(session.front->Screen()), tapped);
}

} // namespace
