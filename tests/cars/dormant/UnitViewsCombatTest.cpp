// The health bar and the hit flash.
#include "../UnitsTestSupport.h"

#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/dormant/ESUnitHp.h"
#include "cars/view/UnitMatView.h"
#include "platform/MeshRenderer.h"
#include "platform/Node.h"
#include "ui/assets/SceneObjectComponent.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

// Builds the bar's widget by hand: the root holds E_UnitHpBg, which holds the E_UnitHp image whose
// fill amount the tests read. The view component gets only a raw pointer to the root, and the
// fixture owns the tree.
class HpBarTest : public UnitsTest::UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        widget = Platform::Node::CreateDetached("ESUnitHp");
        Platform::Node* bg = widget->AddChild("E_UnitHpBg");
        bg->AddComponent<Platform::Image>();
        fill = bg->AddChild("E_UnitHp")->AddComponent<Platform::Image>();
        fill->type = Platform::ImageType::Filled;
        bar = Current().AddChild<ESUnitHp>();
        bar->AddComponent<ESUnitHpViewComponent>(widget.get());
    }
    // The widget is released after the base tear-down, so the pointer held by the view component
    // stays valid while the base fixture cleans up.
    void TearDown() override {
        bar = nullptr;
        UnitsFixture::TearDown();
        widget.reset();
    }
    // Changes only the unit's numbers; the tests call Refresh afterwards to bring the bar up to
    // date.
    void SetHp(Unit& unit, int32_t hp, int32_t maxHp) {
        auto* numeric = unit.GetComponent<NumericComponent>();
        NumericComponentSystem::Set(*numeric, NumericType::MaxHp, maxHp);
        NumericComponentSystem::Set(*numeric, NumericType::Hp, hp);
    }

    std::unique_ptr<Platform::Node> widget;
    Platform::Image* fill = nullptr;
    ESUnitHp* bar = nullptr;
};

TEST_F(HpBarTest, TheBarShowsOnlyWhileTheUnitIsAliveAndHurt) {
    Unit& unit = Fighter(10, 10);
    // The task is already complete when the call returns, so the widget can be checked without
    // running any frames.
    KivTask<> shown = ESUnitHpSystem::ShowWindowAsync(Ref<ESUnitHp>(bar), Ref<Entity>(unit));
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(widget->ActiveSelf()) << "full health";
    struct Case {
        const char* what;
        int32_t hp, maxHp;
        bool shown;
        float fill;
    };
    // The fill is hp divided by maxHp, so 4 of 10 gives 0.4, and a maximum of 0 must give 0 and
    // not the result of a division. The rows share one unit and run in order, so they also cover
    // the bar going from shown to hidden and back.
    const Case cases[] = {
        {"hurt", 4, 10, true, 0.4f},
        {"full again", 10, 10, false, 1.0f},
        {"dead", 0, 10, false, 0.0f},
        {"max 0", 0, 0, false, 0.0f},
        {"hurt once more", 9, 10, true, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetHp(unit, c.hp, c.maxHp);
        ESUnitHpSystem::Refresh(*bar);
        EXPECT_EQ(widget->ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill) << "drawn also when hidden";
    }
    // The last row left the bar visible at 9 of 10, so the hidden state expected below can only
    // come from this Refresh.
    unit.Dispose();
    ESUnitHpSystem::Refresh(*bar);
    EXPECT_FALSE(widget->ActiveSelf()) << "a disposed unit counts as dead";
}

TEST_F(HpBarTest, AnotherContextIsIgnoredAndAMissingObjectIsReported) {
    Unit& unit = Fighter(3, 10);
    // Current() is passed where a unit belongs. At 3 of 10 the bar would be visible for the real
    // unit too, so the empty data is what proves that the call was ignored.
    ESUnitHpSystem::ShowWindowAsync(Ref<ESUnitHp>(bar), Ref<Entity>(Current())).Coroutine();
    EXPECT_FALSE(bar->data);
    EXPECT_TRUE(widget->ActiveSelf()) << "nothing drawn";
    ESUnitHpSystem::ShowWindowAsync(Ref<ESUnitHp>(bar), Ref<Entity>(unit)).Coroutine();
    EXPECT_EQ(bar->data.get(), &unit);

    ESUnitHp* bare = Current().AddChild<ESUnitHp>();
    auto* view = bare->AddComponent<ESUnitHpViewComponent>(static_cast<Platform::Node*>(nullptr));
    // The lookup on a null root logs one error on purpose, and this announces it to the base
    // fixture.
    expectedErrors = 1;
    EXPECT_EQ(view->E_UnitHpImage(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "uiTransform is null."), 1);
}

// Gives a unit a scene object with three renderers, one of them under an inactive node. The view
// is attached last, and each test then reads the blend value that the flash writes into the
// renderers' property blocks.
class HitFlashTest : public UnitsTest::UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        object = Platform::Node::CreateDetached("Car");
        Platform::Node* body = object->AddChild("Body");
        first = body->AddComponent<Platform::MeshRenderer>();
        second = object->AddChild("Wheel")->AddComponent<Platform::MeshRenderer>();
        Platform::Node* hidden = object->AddChild("Hidden");
        hiddenRenderer = hidden->AddComponent<Platform::MeshRenderer>();
        // Must happen before the view is added, because the view's list is expected to hold just
        // the two renderers that are active by then.
        hidden->SetActive(false);
        unit = &Fighter(5, 5);
        auto* sceneObject = unit->AddComponent<SceneObjectComponent>();
        sceneObject->SceneObject = object.get();
        sceneObject->Trans = object.get();
        Frames(1);
        // The renderer list is already filled when a test starts, so the node tree and the
        // SceneObjectComponent have to be in place first.
        view = unit->AddComponent<UnitMatView>();
    }
    void TearDown() override {
        UnitsFixture::TearDown();
        object.reset();
    }
    // The fallback of -1 tells a renderer that was never written from one whose flash has ended at
    // 0.
    static float Blend(const Platform::MeshRenderer& r) {
        return r.PropertyBlock().GetFloat(UnitMatViewSystem::HitEffectBlend, -1);
    }

    std::unique_ptr<Platform::Node> object;
    Platform::MeshRenderer* first = nullptr;
    Platform::MeshRenderer* second = nullptr;
    Platform::MeshRenderer* hiddenRenderer = nullptr;
    Unit* unit = nullptr;
    UnitMatView* view = nullptr;
};

TEST_F(HitFlashTest, AHitStartsAtThreeTenthsAndDecaysEveryFrame) {
    ASSERT_TRUE(view->renderers);
    EXPECT_EQ(view->renderers->size(), 2u) << "only the active renderers";
    UnitMatViewSystem::TakeDamage(Ref<UnitMatView>(view)).Coroutine();
    // The first decay step happens inside the TakeDamage call, before any frame runs: 0.3 * 5/6 =
    // 0.25. Each later frame keeps another 5/6, which leaves about 0.1 after the loop.
    float expected = 0.3f * (1 - 10.0f / 60.0f);
    EXPECT_NEAR(Blend(*first), expected, 1e-5f);
    EXPECT_NEAR(Blend(*second), expected, 1e-5f);
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        expected *= 1 - 10.0f / 60.0f;
        EXPECT_NEAR(Blend(*first), expected, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(Blend(*hiddenRenderer), -1) << "an inactive renderer is left alone";

    // Copied before the second hit because the view then holds a new token; the shared pointer
    // keeps the old one readable.
    std::shared_ptr<KivCancellationToken> firstFlash = view->takeDamageToken;
    UnitMatViewSystem::TakeDamage(Ref<UnitMatView>(view)).Coroutine();
    EXPECT_TRUE(firstFlash->IsDispose());
    EXPECT_NEAR(Blend(*first), 0.25f, 1e-5f) << "a second hit restarts at 0.3";
    // Two flashes running side by side would write the block twice in a frame, so the count has to
    // rise by exactly one.
    const int writes = first->PropertyBlockWrites();
    Frames(1);
    EXPECT_EQ(first->PropertyBlockWrites(), writes + 1) << "one flash writes, the cancelled one stopped";
}

TEST_F(HitFlashTest, DestroyingTheViewMidFlashLeavesTheBlendAtZeroAndTheKeywordOff) {
    // Switched on by hand, so that finding it off at the end proves the removal cleared it.
    first->GetMaterial().EnableKeyword(UnitMatViewSystem::HitEffectKeyword);
    UnitMatViewSystem::TakeDamage(Ref<UnitMatView>(view)).Coroutine();
    Frames(3);
    std::shared_ptr<KivCancellationToken> flash = view->takeDamageToken;
    // Four decay steps have run by now, leaving the blend near 0.145, so the zero below comes from
    // the removal and not from the decay.
    unit->RemoveComponent<UnitMatView>();
    EXPECT_TRUE(flash->IsDispose());
    EXPECT_EQ(Blend(*first), 0.0f);
    EXPECT_EQ(Blend(*second), 0.0f);
    EXPECT_FALSE(first->GetMaterial().IsKeywordEnabled(UnitMatViewSystem::HitEffectKeyword));
    const int writes = first->PropertyBlockWrites();
    Frames(3);
    EXPECT_EQ(first->PropertyBlockWrites(), writes) << "the flash ended";
}

TEST_F(HitFlashTest, AUnitWithoutSceneObjectHasNothingToFlash) {
    Unit& plain = Fighter(5, 5);
    auto* bare = plain.AddComponent<UnitMatView>();
    EXPECT_FALSE(bare->renderers);
    // With no renderers the call ends at once and creates no token, so there is nothing to cancel
    // later.
    KivTask<> hit = UnitMatViewSystem::TakeDamage(Ref<UnitMatView>(bare));
    EXPECT_TRUE(hit.IsCompleted());
    EXPECT_FALSE(bare->takeDamageToken);
}

} // namespace
