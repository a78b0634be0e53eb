// A clipping rectangle: what lies below it is hit only inside its rectangle.
#include "UiTestSupport.h"

#include "platform/RectClip.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;

TEST(RectClipTest, ChildrenAreHitOnlyInsideItsRectangle) {
    Host host;
    Node* canvas = MakeCanvas(host, "Canvas");
    Image* under = MakeImage(canvas, "Under", {500, 500}, {1000, 1000});
    Node* window = Box(canvas, "Window", {500, 500}, {200, 100});
    auto* clip = window->AddComponent<RectClip>();
    // A strip far taller than the window, as a reel's is, and a picture of it inside the window.
    Image* strip = MakeImage(window, "Strip", {100, 50}, {200, 900});
    struct Case {
        const char* name;
        Vec2 point;
        const Node* hit;
    };
    const Case cases[] = {
        {"inside the window", {500, 500}, &strip->GetNode()},
        {"on the strip above the window", {500, 700}, &under->GetNode()},
        {"on the strip below the window", {500, 300}, &under->GetNode()},
        {"beside the strip", {800, 500}, &under->GetNode()},
    };
    for (const Case& c : cases) EXPECT_EQ(host.Pointers().TopmostAt(c.point), c.hit) << c.name;
    clip->SetEnabled(false);
    EXPECT_EQ(host.Pointers().TopmostAt({500, 700}), &strip->GetNode());
    clip->SetEnabled(true);
    window->SetActive(false);
    EXPECT_EQ(host.Pointers().TopmostAt({500, 500}), &under->GetNode());
}

} // namespace
