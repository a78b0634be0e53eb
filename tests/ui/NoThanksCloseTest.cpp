#include "TestViews.h"

#include "ui/ESNoThanksBtn.h"

using namespace Quarvel;
using namespace uitest;

namespace {

TEST_F(ViewTest, NoThanksCloseHidesTheWindowItWasShownWith) {
    UIWindow* window = ShowNow<UITestA>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Visible<UITestA>());
    ESNoThanksBtn* button = client->AddChild<ESNoThanksBtn>();
    ESNoThanksBtnSystem::ShowWindow(*button, window);
    ESNoThanksBtnSystem::ShowWindow(*button, client->AddChild<ESNoThanksBtn>()); // not a window: kept
    // Without an interstitial counter the count is skipped and the close still happens.
    ESNoThanksBtnSystem::OnClose(*button);
    EXPECT_FALSE(Visible<UITestA>());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
