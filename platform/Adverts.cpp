/*
 * Plays scripted adverts frame by frame. The public show calls all go through Show, which queues a
 * request with its outcome and countdown, or leaves it waiting for Finish when a player is set.
 * Step then sends load failures, shown notices and due outcomes, in that order. Show refuses while
 * pending_ holds a request, so at most one is queued at a time, although the loops would handle
 * more.
 */
#include "platform/Adverts.h"

#include "platform/Host.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Platform {

Adverts& Adverts::Instance() {
    static Adverts adverts;
    return adverts;
}

void Adverts::ScriptNext(AdOutcome outcome, int delayFrames) {
    // A delay of 0 or less becomes 1, which means the next step.
    script_.push_back({outcome, std::max(1, delayFrames)});
}

void Adverts::SetDefault(AdOutcome outcome, int delayFrames) { default_ = {outcome, std::max(1, delayFrames)}; }

size_t Adverts::Count(const std::string& what) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.what == what; }));
}

void Adverts::Reset() {
    // The hook is removed only while it is alive and its host is still the current one; otherwise
    // hookedHost_ may point to a host that is gone.
    if (!hookAlive_.expired() && Host::Instance() == hookedHost_) hookedHost_->RemoveFrameHook(hookId_);
    *this = Adverts();
}

void Adverts::Record(const char* what, const std::string& placement) {
    if (!recording_) return;
    Host* host = Host::Instance();
    calls_.push_back({what, placement, host ? host->FrameCount() : 0});
}

// Ids count up from 1 and are not reused before a Reset.
int Adverts::Subscribe(AdKind kind, AdNotice notice, Action action) {
    subscribers_.push_back({nextSubscriber_, kind, notice, std::move(action)});
    return nextSubscriber_++;
}

void Adverts::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void Adverts::Notify(AdKind kind, AdNotice notice) {
    // A copy: a subscriber may subscribe or leave while it is told.
    std::vector<Subscriber> told = subscribers_;
    // Whoever unsubscribes during this round is still called from the copy; whoever joins waits
    // for the next notice.
    for (const Subscriber& s : told)
        if (s.kind == kind && s.notice == notice && s.action) s.action();
}

bool Adverts::IsRewardedReady(const std::string& placement) {
    Record("IsRewardedReady", placement);
    return available_ && !Playing();
}

bool Adverts::IsInterstitialReady() {
    Record("IsInterstitialReady", "");
    return available_ && !Playing();
}

bool Adverts::ShowRewarded(const std::string& placement, Action reward, Action failed) {
    Request request;
    request.reward = std::move(reward);
    request.failed = std::move(failed);
    return Show("ShowRewarded", AdKind::Rewarded, placement, std::move(request));
}

bool Adverts::ShowRewarded(const std::string& placement, Done done) {
    Request request;
    request.done = std::move(done);
    return Show("ShowRewarded", AdKind::Rewarded, placement, std::move(request));
}

bool Adverts::ShowInterstitial(const std::string& placement, Done done) {
    Request request;
    // A Request starts as Rewarded, so without this line the notices would go to the rewarded
    // subscribers.
    request.kind = AdKind::Interstitial;
    request.done = std::move(done);
    return Show("ShowInterstitial", AdKind::Interstitial, placement, std::move(request));
}

bool Adverts::Show(const char* what, AdKind kind, const std::string& placement, Request request) {
    Record(what, placement);
    // A refused request uses up no script entry, and none of its callbacks will run.
    if (!available_ || Playing()) return false;
    if (player_) {
        // The player ends it; until then it is never due.
        request.waiting = true;
        request.framesLeft = std::numeric_limits<int>::max();
    } else {
        Script next = default_;
        if (!script_.empty()) {
            next = script_.front();
            script_.pop_front();
        }
        request.outcome = next.outcome;
        // A delay of 3 counts down 2, 1, 0 and is delivered at the third step.
        request.framesLeft = next.delayFrames;
    }
    pending_.push_back(std::move(request));
    AttachToHost();
    // Called after the request is queued, so a player that calls Finish at once finds it waiting.
    if (player_) player_(kind, placement);
    return true;
}

bool Adverts::Finish(AdOutcome outcome) {
    bool found = false;
    for (Request& request : pending_) {
        if (found || !request.waiting) continue;
        found = true;
        request.waiting = false;
        request.outcome = outcome;
        // The next step takes this to 0 and delivers; Finish itself runs no callback.
        request.framesLeft = 1;
    }
    return found;
}

void Adverts::InjectLoadFailure(AdKind kind) {
    loadFailures_.push_back(kind);
    AttachToHost();
}

void Adverts::AttachToHost() {
    Host* host = Host::Instance();
    if (host == nullptr || (host == hookedHost_ && !hookAlive_.expired())) return;
    // The hook's lambda owns this token, so hookAlive_ expires when the host drops the hook.
    // Comparing host pointers alone could mistake a new host at the same address for the old one.
    auto alive = std::make_shared<int>(0);
    hookAlive_ = alive;
    hookedHost_ = host;
    hookId_ = host->AddFrameHook(FramePhase::Input, [this, alive] { Step(); });
}

void Adverts::Step() {
    // An advert of a failed kind never shows: it ends unrewarded, after the notice.
    std::vector<AdKind> failures = std::exchange(loadFailures_, {});
    for (AdKind kind : failures) {
        // Matching requests leave pending_ before any callback runs, so a callback may ask for a
        // new advert without upsetting the loop.
        std::vector<Request> dropped;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->kind != kind) {
                ++it;
                continue;
            }
            dropped.push_back(std::move(*it));
            it = pending_.erase(it);
        }
        Notify(kind, AdNotice::LoadFailed);
        for (Request& request : dropped) {
            if (request.failed) request.failed();
            if (request.done) request.done(AdOutcome::Failed);
        }
    }
    // Kinds are gathered first because a subscriber may change pending_ during Notify.
    std::vector<AdKind> shown;
    for (Request& request : pending_) {
        if (request.shown || (!request.waiting && request.outcome == AdOutcome::Failed)) continue;
        request.shown = true;
        shown.push_back(request.kind);
    }
    for (AdKind kind : shown) Notify(kind, AdNotice::Shown);
    std::vector<Request> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // A callback may ask for the next advert; it joins the pending list for a later frame.
    for (Request& request : due) Deliver(request);
}

// The reward normally comes before Closed. With both fault flags set, it runs once before and once
// after. `done` comes last in every case.
void Adverts::Deliver(Request& request) {
    switch (request.outcome) {
    case AdOutcome::Watched:
        if (!rewardAfterClose_ && request.reward) request.reward();
        if (doubledReward_ && request.reward) request.reward();
        Notify(request.kind, AdNotice::Closed);
        if (rewardAfterClose_ && request.reward) request.reward();
        break;
    case AdOutcome::Skipped:
        Notify(request.kind, AdNotice::Closed);
        if (request.failed) request.failed();
        break;
    case AdOutcome::Failed:
        Notify(request.kind, AdNotice::FailedToShow);
        if (request.failed) request.failed();
        break;
    }
    if (request.done) request.done(request.outcome);
}

} // namespace Platform
