/*
 * Wraps a skeleton and its animation state so that they are built on demand and calls on them
 * leave a text record. A forwarding call first fetches its part, which builds or rebuilds both
 * when the data handle points elsewhere, then acts, then records. On a fresh component the log
 * therefore shows the Initialize entry before the call that caused it.
 */
#include "platform/SkeletalView.h"

#include "platform/Host.h"
#include "platform/Node.h"

#include <stdexcept>

namespace Platform {

namespace {
// The call's text is made only while the recorder records.
template <class Text>
void RecordCall(const Component& component, Text text) {
    SkeletonRecorder& recorder = SkeletonRecorder::Instance();
    if (recorder.Recording()) recorder.Record(component, text());
}
} // namespace

SkeletonRecorder& SkeletonRecorder::Instance() {
    static SkeletonRecorder recorder;
    return recorder;
}

void SkeletonRecorder::Record(const Component& component, std::string call) {
    Host* host = Host::Instance();
    // Without a host the time is 0, and a component without a node gets an empty path.
    entries_.push_back({host ? host->Time() : 0, component.NodePtr() ? component.GetNode().Path() : std::string(), std::move(call)});
}

std::vector<std::string> SkeletonRecorder::Calls() const {
    std::vector<std::string> calls;
    for (const Entry& e : entries_) calls.push_back(e.call);
    return calls;
}

void SkeletonRenderer::Initialize(bool overwrite) {
    const SkeletonData* data = skeletonData.Get();
    // Compares the data by address, so a change inside the same data object needs overwrite to be
    // picked up.
    if (!overwrite && skeleton_ && builtFrom_ == data) return;
    builtFrom_ = data;
    // Rebuilding discards the old skin, slots, tracks and mixes, and pointers handed out earlier
    // dangle. The time scale lives in the component and survives.
    skeleton_ = data ? std::make_unique<Skeleton>(*data) : nullptr;
    state_ = data ? std::make_unique<AnimationState>(*data) : nullptr;
    if (skeleton_) skeleton_->SetSlotsToSetupPose();
    RecordCall(*this, [&] { return "Initialize " + (data ? data->Path() : std::string("none")); });
}

Skeleton* SkeletonRenderer::GetSkeleton() {
    if (!skeleton_ || builtFrom_ != skeletonData.Get()) Initialize(false);
    return skeleton_.get();
}

AnimationState* SkeletonRenderer::GetAnimationState() {
    // Called for its side effect: the state is built together with the skeleton, so this also
    // refreshes a state made from other data.
    GetSkeleton();
    return state_.get();
}

namespace {
// Turns the null that a view without data returns into an exception, so the forwarding calls can
// use the part directly.
template <class T>
T& Require(T* part) {
    if (part == nullptr) throw std::logic_error("the skeletal view has no skeleton data");
    return *part;
}
} // namespace

void SkeletonRenderer::SetTimeScale(float value) {
    timeScale_ = value;
    RecordCall(*this, [&] { return "TimeScale " + std::to_string(value); });
}

void SkeletonRenderer::SetAnimation(int track, const std::string& name, bool loop) {
    // Runs before the recording, so an unknown animation throws and leaves no SetAnimation entry.
    Require(GetAnimationState()).SetAnimation(track, name, loop);
    RecordCall(*this, [&] { return "SetAnimation " + std::to_string(track) + " " + name + (loop ? " loop" : ""); });
}

void SkeletonRenderer::SetEmptyAnimations(float mixDuration) {
    Require(GetAnimationState()).SetEmptyAnimations(mixDuration);
    // std::to_string writes six decimals, so 0.2 is recorded as 0.200000; comparisons with the log
    // must expect that form.
    RecordCall(*this, [&] { return "SetEmptyAnimations " + std::to_string(mixDuration); });
}

void SkeletonRenderer::SetMix(const std::string& from, const std::string& to, float duration) {
    Require(GetAnimationState()).SetMix(from, to, duration);
    RecordCall(*this, [&] { return "SetMix " + from + " " + to + " " + std::to_string(duration); });
}

void SkeletonRenderer::SetSkin(const Skin& skin) {
    Require(GetSkeleton()).SetSkin(skin);
    RecordCall(*this, [&] { return "SetSkin " + skin.Name(); });
}

void SkeletonRenderer::SetSlotsToSetupPose() {
    Require(GetSkeleton()).SetSlotsToSetupPose();
    RecordCall(*this, [&] { return "SetSlotsToSetupPose"; });
}

void SkeletonRenderer::SetAttachment(const std::string& slotName, std::optional<Attachment> attachment) {
    Slot* slot = Require(GetSkeleton()).FindSlot(slotName);
    if (slot == nullptr) throw std::out_of_range("Slot not found: " + slotName);
    // Recorded before the assignment below, because moving the attachment out would leave its name
    // unspecified. An unknown slot has already thrown by now.
    RecordCall(*this, [&] { return "SetAttachment " + slotName + " " + (attachment ? attachment->name : std::string("none")); });
    slot->attachment = std::move(attachment);
}

} // namespace Platform
