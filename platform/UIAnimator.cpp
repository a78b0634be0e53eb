/*
 * Each setter stores its value in a map of its own and then hands the call to Record, so the
 * current values stay complete even when recording is off or old records have been dropped. Play
 * stores just the state name and time; Step looks the clip up by that name on every call, so clips
 * can be filled in after Play. While enabled, the animator sits in the host's list as a raw
 * pointer, and registered_ keeps it from being added twice.
 */
#include "platform/UIAnimator.h"

#include "platform/Host.h"

#include <utility>

namespace Platform {

void UIAnimator::OnEnable() {
    if (Host* host = Host::Instance(); host && !registered_) {
        host->animators_.push_back(this);
        registered_ = true;
    }
}

void UIAnimator::OnDisable() {
    if (Host* host = Host::Instance(); host && registered_) std::erase(host->animators_, this);
    // Cleared even when no host exists, so a later enable can register again.
    registered_ = false;
}

UIAnimator::~UIAnimator() {
    // The host's list does not own its animators, so one destroyed while registered has to take
    // its pointer out.
    if (Host* host = Host::Instance(); host && registered_) std::erase(host->animators_, this);
}

void UIAnimator::Record(Call::Kind kind, const std::string& name, float value) {
    if (!recording_) return;
    // Dropping 1024 records at once means the remaining ones are shifted once per 1024 calls, not
    // on every call at the limit.
    if (calls_.size() >= MaxRecordedCalls) calls_.erase(calls_.begin(), calls_.begin() + MaxRecordedCalls / 2);
    calls_.push_back({kind, name, value});
}

void UIAnimator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
    Record(Call::Kind::Trigger, name, 1);
}

void UIAnimator::ResetTrigger(const std::string& name) {
    triggers_[name] = false;
    Record(Call::Kind::ResetTrigger, name, 0);
}

bool UIAnimator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void UIAnimator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
    Record(Call::Kind::Bool, name, value ? 1.0f : 0.0f);
}

bool UIAnimator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void UIAnimator::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
    Record(Call::Kind::Float, name, value);
}

float UIAnimator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void UIAnimator::SetInteger(const std::string& name, int value) {
    ints_[name] = value;
    // A float holds whole numbers exactly up to 16777216; beyond that the record may be rounded
    // while ints_ keeps the exact value.
    Record(Call::Kind::Integer, name, static_cast<float>(value));
}

int UIAnimator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float UIAnimator::ClipLength(size_t index) const { return index < clips.size() ? clips[index].length : 0.0f; }

const AnimationClipInfo* UIAnimator::FindClip(const std::string& name) const {
    // With duplicate names the first clip wins. The result points into clips, so it is valid just
    // until that vector is changed.
    for (const auto& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void UIAnimator::Play(const std::string& state, int, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
    Record(Call::Kind::Play, state, normalizedTime);
}

std::vector<std::string> UIAnimator::TriggerHistory() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == Call::Kind::Trigger) out.push_back(c.name);
    return out;
}

void UIAnimator::Step(double dt) {
    const AnimationClipInfo* clip = FindClip(state_);
    if (clip == nullptr || clip->length <= 0) return;
    // With dt 0.5, speed 1 and a 2 second clip the time grows by 0.25. It is not wrapped or
    // capped, so it runs on past 1.
    normalizedTime_ += static_cast<float>(dt) * speed / clip->length;
}

} // namespace Platform
