#pragma once
#include "core/FrameAllocator.h"
#include "core/KivTask.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

namespace KivTaskTests {

// Captures what reaches the task exception handler, and checks that every routine a test started
// has finished (its frame went back to the allocator).
class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedHandler = std::move(Quarvel::KivTaskBase::ExceptionHandler);
        Quarvel::KivTaskBase::ExceptionHandler = [this](std::exception_ptr e) { reported.push_back(Describe(e)); };
        liveFrames = Quarvel::FrameAllocator::LiveBlocks();
    }
    void TearDown() override {
        EXPECT_EQ(Quarvel::FrameAllocator::LiveBlocks(), liveFrames) << "a routine of this test never finished";
        Quarvel::KivTaskBase::ExceptionHandler = std::move(savedHandler);
    }

    static std::string Describe(std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return ex.what();
        } catch (...) {
            return "?";
        }
    }

    std::vector<std::string> reported;

private:
    Quarvel::KivTaskBase::Handler savedHandler;
    std::size_t liveFrames = 0;
};

// A pooled task and its completer: the usual shape of a wait completed from outside.
template <class T = void>
struct Gate {
    Quarvel::KivTask<T> task = Quarvel::KivTask<T>::Create(true);
    Quarvel::KivTaskCompleter<T> done = task.Completer();
};

} // namespace KivTaskTests
