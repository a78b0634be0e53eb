#pragma once
// The advert service of the device, headless and scripted. Adverts are unavailable until a test
// or the terminal makes them available; then each request's outcome (watched, skipped, failed)
// and its delay in frames come from a script, in order, or from the default once the script is
// used up. Every call the game makes is recorded with the frame it was made in. An outcome never
// arrives inside the call that asks for it: it is delivered at the input step of a later frame.
#include "platform/DueList.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Host;

enum class AdOutcome { Watched, Skipped, Failed };

class Adverts {
public:
    struct Call {
        std::string what;      // "IsRewardedReady", "ShowRewarded", "IsInterstitialReady", "ShowInterstitial"
        std::string placement; // empty for the checks of interstitials
        int64_t frame = 0;
    };
    struct Script {
        AdOutcome outcome = AdOutcome::Watched;
        int delayFrames = 1; // at least 1
    };
    using Done = std::function<void(AdOutcome outcome)>;

    static Adverts& Instance();

    // ---- the test's or the terminal's side
    void SetAvailable(bool available) { available_ = available; }
    bool Available() const { return available_; }
    // The outcome of the next request not yet scripted.
    void ScriptNext(AdOutcome outcome, int delayFrames = 1);
    // The outcome of requests once the script is used up (watched after one frame at first).
    void SetDefault(AdOutcome outcome, int delayFrames = 1);
    const std::vector<Call>& Calls() const { return calls_; }
    size_t Count(const std::string& what) const;
    // Requests shown whose outcome has not been delivered yet.
    size_t Pending() const { return pending_.Size(); }
    // Back to the start: unavailable, no script, no record, pending requests dropped unanswered.
    void Reset();

    // ---- the game's side
    bool IsRewardedReady(const std::string& placement);
    // Shows a rewarded advert when one is ready: true, and `done` runs later with the outcome.
    // False, and `done` never runs, when none is ready.
    bool ShowRewarded(const std::string& placement, Done done);
    bool IsInterstitialReady();
    bool ShowInterstitial(const std::string& placement, Done done);

    // Delivers the outcomes that are due; the host's frames call it (tests without a host may).
    void Step();

private:
    struct Request {
        Done done;
        AdOutcome outcome;
        int framesLeft;
    };
    void Record(const char* what, const std::string& placement);
    bool Show(const char* what, const std::string& placement, Done done);
    void AttachToHost();

    bool available_ = false;
    std::deque<Script> script_;
    Script default_;
    std::vector<Call> calls_;
    DueList<Request> pending_;
    Host* hookedHost_ = nullptr;
    int hookId_ = 0;
    std::weak_ptr<void> hookAlive_; // expires with the hook, so a new host gets one again
};

} // namespace Platform
