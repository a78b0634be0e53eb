#include "EventTestSupport.h"

#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/Game.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/TimeScaleComponent.h"
#include "core/WeakRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

// Reads its scene every frame, as views and controllers do.
class Walker final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(Walker)
public:
    std::string label;
    int steps = 0;
};
class WalkerUpdate final : public UpdateSystem<Walker> {
protected:
    void Update(Walker& self) override {
        ++self.steps;
        Trace().push_back("step " + self.label + " in " + static_cast<EntityScene*>(self.Domain())->Name);
    }
};
class WalkerDestroy final : public DestroySystem<Walker> {
protected:
    void Destroy(Walker& self) override { Trace().push_back("destroy " + self.label); }
};

class Token final : public Entity {
    KIV_ENTITY(Token)
};

class EntityLifetimeTest : public SceneTest {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        RegisterTime(r);
        r.Entity<Walker>();
        r.Entity<Token>();
        r.System<WalkerUpdate>();
        r.System<WalkerDestroy>();
    }
    Walker* AddWalker(Entity& parent, const std::string& label) {
        Walker* w = parent.AddChild<Walker>();
        w->label = label;
        return w;
    }
};

} // namespace

TEST_F(EntityLifetimeTest, ATreeLetGoWithoutDisposeIsDisposedBeforeItIsFreed) {
    // Something keeps a member beyond the tree (a routine, a timer, a view), as happens.
    Ref<Walker> kept;
    {
        Ref<EntityScene> loose = EntitySceneFactory::CreateScene(7, SceneType::Client, "Loose");
        kept = Ref<Walker>(AddWalker(*loose, "kept"));
        AddWalker(*loose, "plain");
        TestSupport::RunFrame();
    } // the scene is let go without Dispose
    int64_t keptId = kept->InstanceId();
    ASSERT_NE(keptId, 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"step kept in Loose", "step plain in Loose"}));
    Trace().clear();

    TestSupport::RunFrame(); // the scene goes at the end of this frame
    TestSupport::RunFrame();
    TestSupport::RunFrame();
    // The members left the game with their scene: no step ran against the freed scene.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"step kept in Loose", "step plain in Loose", "destroy kept",
                                                 "destroy plain"}));
    EXPECT_TRUE(kept->IsDisposed());
    EXPECT_EQ(kept->Domain(), nullptr);
    EXPECT_EQ(Root::Instance()->Get(keptId), nullptr);
    EXPECT_EQ(kept->steps, 2);
}

TEST_F(EntityLifetimeTest, AWeakHandleReadsNullOnceItsEntityIsDisposedOrItsObjectReused) {
    struct Case {
        const char* name;
        bool pooled;
        bool reuse;
    };
    const std::vector<Case> cases = {
        {"disposed", false, false},
        {"pooled and disposed", true, false},
        {"pooled and taken again", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Token* token = c.pooled ? scene->AddChild<Token>(FromPool) : scene->AddChild<Token>();
        WeakRef<Entity> weak(token);
        Ref<Entity> strong(token);
        EXPECT_EQ(weak.Get(), token);
        EXPECT_EQ(weak.InstanceId(), token->InstanceId());
        token->Dispose();
        if (c.reuse) {
            Token* again = scene->AddChild<Token>(FromPool);
            ASSERT_EQ(again, token) << "the pool hands the same object out again";
            EXPECT_FALSE(again->IsDisposed());
            EXPECT_EQ(strong.get(), again); // a Ref follows the object into its next life
        }
        EXPECT_EQ(weak.Get(), nullptr);
        EXPECT_FALSE(weak);
        TestSupport::RunFrame();
        EXPECT_EQ(weak.Get(), nullptr);
    }
    // One made from an entity outside any tree names nothing.
    EXPECT_EQ(WeakRef<Entity>(nullptr).Get(), nullptr);
}

TEST_F(EntityLifetimeTest, PooledEntitiesStillReferencedAtQuitAreFreedByTheirLastReference) {
    Token* token = scene->AddChild<Token>(FromPool);
    WeakRef<Entity> weak(token);
    token->Dispose(); // idle in the pool, which lets go of it at quit
    TestSupport::ShutdownCore();
    EXPECT_EQ(weak.Get(), nullptr); // reading it is safe: the handle keeps the memory
    weak.Reset();
    TestSupport::BootCore([this](TypeRegistry& r) { RegisterTypes(r); });
}

TEST_F(EntityLifetimeTest, GarbageIsCollectedEveryFramePausedOrNot) {
    auto* timeScale = scene->AddComponent<TimeScaleComponent>();
    Game::SetPauseQuery(&TimeScaleComponentSystem::PauseQuery);
    TimeScaleComponentSystem::Pause(*timeScale);
    ASSERT_EQ(Game::CurrentPauseState(), PauseState::Paused);
    for (int i = 0; i < 3; ++i) scene->AddChild<Token>()->Dispose();
    EXPECT_EQ(Entity::PendingGarbage(), 3u);
    TestSupport::RunFrame();
    EXPECT_EQ(Entity::PendingGarbage(), 0u);
}

TEST_F(EntityLifetimeTest, TheTimeScaleInstanceIsClearedWhenItIsDisposedNotWhenItsMemoryGoes) {
    Ref<TimeScaleComponent> timeScale(scene->AddComponent<TimeScaleComponent>());
    ASSERT_EQ(TimeScaleComponent::Instance, timeScale.get());
    timeScale->Dispose();
    EXPECT_EQ(TimeScaleComponent::Instance, nullptr);
    EXPECT_FALSE(timeScale->ScaleTimerComponent);
    EXPECT_FALSE(timeScale->UnscaleTimerComponent);
}
