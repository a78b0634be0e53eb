#pragma once
// A request that completes later (scene loads, asset loads): poll IsDone() or register a callback.
#include <functional>
#include <string>
#include <vector>

namespace Platform {

class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;

    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    float Progress() const { return done_ ? 1.0f : 0.0f; }

    // Runs once when the operation completes (or fails); at once when it already has.
    void OnCompleted(Callback callback);

    // Completion side (the host and the asset store).
    void Complete();
    void Fail(std::string error);

private:
    void Finish();
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<Callback> callbacks_;
};

} // namespace Platform
