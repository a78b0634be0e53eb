#pragma once
#include "core/TypeRegistry.h"
#include "support/CoreBoot.h"

#include <gtest/gtest.h>

namespace TestSupport {

// A gtest fixture over BootCore/ShutdownCore; override RegisterTypes to add the test's classes.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        BootCore([this](Quarvel::TypeRegistry& r) { RegisterTypes(r); });
    }
    void TearDown() override { ShutdownCore(); }
    virtual void RegisterTypes(Quarvel::TypeRegistry& r) { (void)r; }
};

} // namespace TestSupport
