#pragma once
// The advert service of the device, headless and scripted. Adverts are unavailable until a test,
// the terminal or a flag makes them available; then each request's outcome (watched, skipped,
// failed) and its delay in frames come from a script, in order, or from the default once the
// script is used up; or, with a player set, the player ends it (the test advert). Nothing is
// ready while an advert plays. Every call the game makes is recorded with the frame it was made
// in. An outcome never arrives inside the call that asks for it: it is delivered at the input step
// of a later frame.
//
// The service sends four notices per kind of advert, to every subscriber of that notice:
//   watched: shown, the reward, closed; skipped: shown, closed; failed: failed to show.
// A load failure comes apart from any request; one injected while an advert of its kind plays
// also ends that advert, which then never shows.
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
enum class AdKind { Rewarded, Interstitial };
enum class AdNotice { Shown, Closed, LoadFailed, FailedToShow };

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
    using Action = std::function<void()>;
    // Told when an advert starts to play; it ends the advert later with Finish.
    using Player = std::function<void(AdKind kind, const std::string& placement)>;

    static Adverts& Instance();

    // ---- the test's or the terminal's side
    void SetAvailable(bool available) { available_ = available; }
    bool Available() const { return available_; }
    // The outcome of the next request not yet scripted.
    void ScriptNext(AdOutcome outcome, int delayFrames = 1);
    // The outcome of requests once the script is used up (watched after one frame at first).
    void SetDefault(AdOutcome outcome, int delayFrames = 1);
    // With a player, requests wait for Finish instead of the script; an empty one unsets it.
    void SetPlayer(Player player) { player_ = std::move(player); }
    bool HasPlayer() const { return static_cast<bool>(player_); }
    // Ends the oldest advert the player plays with `outcome`, delivered at the next step; false
    // when none waits for its player.
    bool Finish(AdOutcome outcome);
    // Faults for tests: the reward of a watched advert after its close, or twice.
    void SetRewardAfterClose(bool on) { rewardAfterClose_ = on; }
    void SetDoubledReward(bool on) { doubledReward_ = on; }
    // A load failure of that kind, sent at the next step.
    void InjectLoadFailure(AdKind kind);
    const std::vector<Call>& Calls() const { return calls_; }
    // Off: calls are no longer logged (a test counting allocations leaves the log out).
    void SetRecording(bool on) { recording_ = on; }
    size_t Count(const std::string& what) const;
    // Requests shown whose outcome has not been delivered yet.
    size_t Pending() const { return pending_.size(); }
    bool Playing() const { return !pending_.empty(); }
    // Back to the start: unavailable, no script, no player, no fault, no subscriber, no record,
    // pending requests dropped unanswered.
    void Reset();

    // ---- the game's side
    // The notices; Subscribe returns the id Unsubscribe takes.
    int Subscribe(AdKind kind, AdNotice notice, Action action);
    void Unsubscribe(int id);
    size_t Subscribers() const { return subscribers_.size(); }
    bool IsRewardedReady(const std::string& placement);
    // Shows a rewarded advert when one is ready: true, and `reward` runs later when the player
    // earned it, `failed` when it ended without (skipped, failed). False when none is ready.
    bool ShowRewarded(const std::string& placement, Action reward, Action failed);
    // The same, with the outcome told once at its end.
    bool ShowRewarded(const std::string& placement, Done done);
    bool IsInterstitialReady();
    bool ShowInterstitial(const std::string& placement, Done done);

    // Delivers the notices and outcomes that are due; the host's frames call it (tests without a
    // host may).
    void Step();

private:
    struct Request {
        AdKind kind = AdKind::Rewarded;
        Action reward;
        Action failed;
        Done done;
        AdOutcome outcome = AdOutcome::Watched;
        int framesLeft = 1;
        bool shown = false;   // the shown notice went out
        bool waiting = false; // its player has not ended it yet
    };
    struct Subscriber {
        int id;
        AdKind kind;
        AdNotice notice;
        Action action;
    };
    void Record(const char* what, const std::string& placement);
    bool Show(const char* what, AdKind kind, const std::string& placement, Request request);
    void Deliver(Request& request);
    void Notify(AdKind kind, AdNotice notice);
    void AttachToHost();

    bool available_ = false;
    bool rewardAfterClose_ = false;
    bool doubledReward_ = false;
    std::deque<Script> script_;
    Script default_;
    Player player_;
    std::vector<Call> calls_;
    bool recording_ = true;
    std::vector<AdKind> loadFailures_;
    std::vector<Subscriber> subscribers_;
    int nextSubscriber_ = 1;
    // Counted down one frame step at a time; open to the player's Finish.
    std::vector<Request> pending_;
    Host* hookedHost_ = nullptr;
    int hookId_ = 0;
    std::weak_ptr<void> hookAlive_; // expires with the hook, so a new host gets one again
};

} // namespace Platform
