/*
 * Moves a request once from pending to done or failed, then runs the waiting callbacks in the
 * order they were registered.
 */
#include "platform/AsyncOperation.h"

namespace Platform {

void AsyncOperation::OnCompleted(Callback callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done_) return;
    Finish();
}

void AsyncOperation::Fail(std::string error) {
    if (done_) return;
    failed_ = true;
    error_ = std::move(error);
    Finish();
}

void AsyncOperation::Finish() {
    // Set before the callbacks run, so one registered from inside a callback runs at once.
    done_ = true;
    // A callback may register another; take the list first.
    std::vector<Callback> callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback(*this);
}

} // namespace Platform
