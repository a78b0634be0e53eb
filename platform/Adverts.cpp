#include "platform/Adverts.h"

#include "platform/DueList.h"
#include "platform/Host.h"

#include <algorithm>
#include <utility>

namespace Platform {

Adverts& Adverts::Instance() {
    static Adverts adverts;
    return adverts;
}

void Adverts::ScriptNext(AdOutcome outcome, int delayFrames) {
    script_.push_back({outcome, std::max(1, delayFrames)});
}

void Adverts::SetDefault(AdOutcome outcome, int delayFrames) { default_ = {outcome, std::max(1, delayFrames)}; }

size_t Adverts::Count(const std::string& what) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.what == what; }));
}

void Adverts::Reset() {
    if (!hookAlive_.expired() && Host::Instance() == hookedHost_) hookedHost_->RemoveFrameHook(hookId_);
    *this = Adverts();
}

void Adverts::Record(const char* what, const std::string& placement) {
    Host* host = Host::Instance();
    calls_.push_back({what, placement, host ? host->FrameCount() : 0});
}

bool Adverts::IsRewardedReady(const std::string& placement) {
    Record("IsRewardedReady", placement);
    return available_;
}

bool Adverts::IsInterstitialReady() {
    Record("IsInterstitialReady", "");
    return available_;
}

bool Adverts::ShowRewarded(const std::string& placement, Done done) {
    return Show("ShowRewarded", placement, std::move(done));
}

bool Adverts::ShowInterstitial(const std::string& placement, Done done) {
    return Show("ShowInterstitial", placement, std::move(done));
}

bool Adverts::Show(const char* what, const std::string& placement, Done done) {
    Record(what, placement);
    if (!available_) return false;
    Script next = default_;
    if (!script_.empty()) {
        next = script_.front();
        script_.pop_front();
    }
    pending_.Add({std::move(done), next.outcome, next.delayFrames});
    AttachToHost();
    return true;
}

void Adverts::AttachToHost() {
    Host* host = Host::Instance();
    if (host == nullptr || (host == hookedHost_ && !hookAlive_.expired())) return;
    auto alive = std::make_shared<int>(0);
    hookAlive_ = alive;
    hookedHost_ = host;
    hookId_ = host->AddFrameHook(FramePhase::Input, [this, alive] { Step(); });
}

void Adverts::Step() {
    std::vector<Request> due = pending_.TakeDue();
    // A callback may ask for the next advert; it joins the pending list for a later frame.
    for (Request& request : due)
        if (request.done) request.done(request.outcome);
}

} // namespace Platform
