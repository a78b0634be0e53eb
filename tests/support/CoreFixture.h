#pragma once
#include "core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>

namespace TestSupport {

// Boots the entry singletons of the core in their order (TimeInfo, ObjectPool, IdGenerator,
// EntityEventSystem), hands the event system the core's classes plus those `registerTypes` adds,
// then registers Root, which creates the root scene. The pause query reports "running", so
// Game::Update and Game::LateUpdate run.
void BootCore(const std::function<void(Quarvel::TypeRegistry&)>& registerTypes = {});
// Game::Reset, then frees what is left for the end of the frame.
void ShutdownCore();
// One frame: Game::Update, then Game::LateUpdate.
void RunFrame();

// A gtest fixture over BootCore/ShutdownCore; override RegisterTypes to add the test's classes.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void RegisterTypes(Quarvel::TypeRegistry& r) { (void)r; }
};

} // namespace TestSupport
