// The autosave of a running game allocates nothing once its buffers have grown: the paths are
// named once, the file is encoded into a kept buffer, and the store writes without allocating.
#include "core/SaveIOComponent.h"
#include "core/SettingComponent.h"
#include "platform/FileStore.h"
#include "SaveTestFixture.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {
class SaveAllocationTest : public SaveTest::SaveFixture {
protected:
    // Frames of one second up to and including the one the autosave falls in; the allocations of
    // that last frame.
    size_t AutosaveFrame() {
        const int written = SaveIOComponent::writtenThisRun;
        for (int frame = 0; frame < 59; ++frame) Step(1000);
        EXPECT_EQ(SaveIOComponent::writtenThisRun, written) << "the autosave came early";
        scene->GetComponent<SettingComponent>()->languageType += 1;
        TestSupport::AllocationCounter allocations;
        Step(1000);
        const size_t count = allocations.Count();
        EXPECT_EQ(SaveIOComponent::writtenThisRun, written + 1) << "no autosave in the sixtieth second";
        return count;
    }
};
} // namespace

TEST_F(SaveAllocationTest, TheWriteOfASaveAllocatesNothing) {
    SaveIOComponentSystem::Save(*io); // the buffers grow to the file's size
    SaveIOComponentSystem::Save(*io);
    TestSupport::AllocationCounter allocations;
    SaveIOComponentSystem::Save(*io);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_TRUE(Platform::FileStore::Exists(path + ".bak"));
}

TEST_F(SaveAllocationTest, TheAutosaveFrameAllocatesNothing) {
    SaveIOComponentSystem::StartSaveTimer(*io);
    AutosaveFrame(); // the first one names the paths and grows the buffers
    AutosaveFrame();
    EXPECT_EQ(AutosaveFrame(), 0u);
}
