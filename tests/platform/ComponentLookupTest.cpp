// Component lookups answer from the components' types: derived classes, handler interfaces and
// classes that only inherit a declaration are all found, and only the one case the types cannot
// see (an undeclared class asked for over an undeclared subclass) falls back to dynamic_cast.
#include "platform/ComponentRegistry.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/PointerEvents.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A declared line of classes below a platform class, with an interface at the bottom.
class Shape : public Graphic {
    PLATFORM_COMPONENT(Shape, Graphic)
};
class Star final : public Shape, public PointerClickHandler {
    PLATFORM_COMPONENT(Star, Shape)
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// Classes that declare nothing: each is seen as itself below its nearest declared base.
struct Plain : Behaviour, DropHandler {
    void OnDrop(PointerEventData&) override {}
};
struct PlainChild : Plain {};
struct Sealed final : Image {};

class ComponentLookupTest : public ::testing::Test {
protected:
    Host host;
    Node* node = host.CreateNode("N");
};

TEST_F(ComponentLookupTest, DerivedClassesAndInterfacesAreFoundWithoutFallingBack) {
    const uint64_t before = ComponentType::SlowLookups();
    node->AddComponent<RectTransform>();
    Star* star = node->AddComponent<Star>();
    Sealed* sealed = node->AddComponent<Sealed>();
    Plain* plain = node->AddComponent<Plain>();

    EXPECT_EQ(node->GetComponent<Star>(), star);
    EXPECT_EQ(node->GetComponent<Shape>(), star);
    EXPECT_EQ(node->GetComponent<Graphic>(), star);
    EXPECT_EQ(node->GetComponent<Behaviour>(), star);
    EXPECT_EQ(node->GetComponent<Image>(), sealed);
    EXPECT_EQ(node->GetComponent<Sealed>(), sealed);
    EXPECT_EQ(node->GetComponent<Plain>(), plain);
    EXPECT_EQ(node->GetComponent<TextLabel>(), nullptr);
    EXPECT_EQ(node->GetComponent<LayoutGroup>(), nullptr);
    EXPECT_EQ(node->GetComponents<Graphic>(), (std::vector<Graphic*>{star, sealed}));

    Component* asComponent = star;
    EXPECT_EQ(ComponentCast<PointerClickHandler>(asComponent), static_cast<PointerClickHandler*>(star));
    EXPECT_EQ(ComponentCast<DropHandler>(asComponent), nullptr);
    EXPECT_EQ(ComponentCast<DropHandler>(static_cast<Component*>(plain)), static_cast<DropHandler*>(plain));
    EXPECT_EQ(ComponentCast<BeginDragHandler>(static_cast<Component*>(plain)), nullptr);
    EXPECT_EQ(ComponentCast<Selectable>(static_cast<const Component*>(sealed)), nullptr);
    EXPECT_EQ(ComponentCast<Graphic>(static_cast<Component*>(nullptr)), nullptr);

    EXPECT_EQ(ComponentType::SlowLookups(), before);
}

// The interface reached through the type is the object's own: a call through it lands.
TEST_F(ComponentLookupTest, InterfaceCastReachesTheSameObject) {
    Star* star = node->AddComponent<Star>();
    PointerEventData data;
    ComponentCast<PointerClickHandler>(static_cast<Component*>(star))->OnPointerClick(data);
    EXPECT_EQ(star->clicks, 1);
}

TEST_F(ComponentLookupTest, UndeclaredSubclassOfUndeclaredClassFallsBackAndIsFound) {
    PlainChild* child = node->AddComponent<PlainChild>();
    const uint64_t before = ComponentType::SlowLookups();
    EXPECT_EQ(node->GetComponent<Plain>(), child);
    EXPECT_EQ(ComponentType::SlowLookups(), before + 1);
    // Asked for as what it declares, or as itself, it needs no fallback.
    EXPECT_EQ(node->GetComponent<Behaviour>(), child);
    EXPECT_EQ(node->GetComponent<PlainChild>(), child);
    EXPECT_EQ(ComponentType::SlowLookups(), before + 1);
}

TEST_F(ComponentLookupTest, RegisteredClassesKeepTheirTypeThroughTemplatesAndCopies) {
    ComponentRegistry::Instance().Register<Star>("LookupStar");
    const ComponentTypeInfo* info = ComponentRegistry::Instance().Find("LookupStar");
    ASSERT_NE(info, nullptr);
    Component* made = node->AddComponent(info->create());
    EXPECT_EQ(&made->Type(), &ComponentTypeOf<Star>());
    EXPECT_EQ(node->GetComponent<Shape>(), made);
    EXPECT_NE(ComponentCast<PointerClickHandler>(made), nullptr);
}

TEST(ComponentTypeTest, ChainsNameEveryDeclaredBase) {
    const ComponentType& slider = ComponentTypeOf<Slider>();
    for (const ComponentType* base : {&ComponentTypeOf<Component>(), &ComponentTypeOf<Behaviour>(),
                                      &ComponentTypeOf<Selectable>(), &ComponentTypeOf<PointerValueControl>(), &slider})
        EXPECT_TRUE(slider.IsA(*base)) << base->name;
    EXPECT_FALSE(slider.IsA(ComponentTypeOf<Scrollbar>()));
    EXPECT_FALSE(ComponentTypeOf<Selectable>().IsA(slider));
    EXPECT_FALSE(ComponentTypeOf<HorizontalLayoutGroup>().IsA(ComponentTypeOf<VerticalLayoutGroup>()));
    EXPECT_TRUE(ComponentTypeOf<ScrollRect>().facets[kFacetIndex<BeginDragHandler>] != nullptr);
    // A class that only inherits a declaration is not its base.
    EXPECT_NE(&ComponentTypeOf<Sealed>(), &ComponentTypeOf<Image>());
    EXPECT_TRUE(ComponentTypeOf<Sealed>().IsA(ComponentTypeOf<Image>()));
    EXPECT_FALSE(ComponentTypeOf<Sealed>().declared);
}

} // namespace
