// The line a filled image gives the terminal: how full it is, in its node's words, only while it
// is a filled image on screen.
#include "frontend/terminal/TerminalLabels.h"
#include "platform/Graphics.h"
#include "platform/Host.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

TEST(TerminalFillLineTest, AFilledImageOnScreenShowsItsFillInItsWords) {
    Platform::Host host;
    Platform::Node* bar = host.CreateNode("E_Progress");
    auto* image = bar->AddComponent<Platform::Image>();
    EXPECT_EQ(TerminalLabels::Line(*bar), "") << "a plain image gives no line";
    image->type = Platform::ImageType::Filled;
    struct Case {
        float fill;
        const char* line;
    };
    for (const Case c : {Case{1, "progress 100%"}, Case{0.62f, "progress 62%"}, Case{0.004f, "progress 0%"}, Case{0, "progress 0%"}})
    {
        image->SetFillAmount(c.fill);
        EXPECT_EQ(TerminalLabels::Line(*bar), c.line) << c.fill;
    }
    bar->SetActive(false);
    EXPECT_EQ(TerminalLabels::Line(*bar), "") << "hidden";
}

} // namespace
