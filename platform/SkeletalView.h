#pragma once
// The components that show a skeleton: SkeletonAnimation on world objects (the cars), with a
// MeshRenderer beside it, and SkeletonGraphic on screen. Each builds its skeleton and animation
// state from its skeleton data on first use (or Initialize), and writes every call the game makes
// to the skeleton recorder: (host time, node path, call).
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/MeshRenderer.h"
#include "platform/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SkeletonRecorder {
public:
    struct Entry {
        double time = 0;
        std::string node;
        std::string call; // "SetAnimation 0 idle loop", "SetSkin base", ...
    };
    static SkeletonRecorder& Instance();
    void Record(const Component& component, std::string call);
    const std::vector<Entry>& Entries() const { return entries_; }
    // The calls, without time and node.
    std::vector<std::string> Calls() const;
    void Clear() { entries_.clear(); }
    // On by default; off, the calls are not written (a measurement of the game's own work).
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }

private:
    std::vector<Entry> entries_;
    bool recording_ = true;
};

class SkeletonRenderer : public Component {
    PLATFORM_COMPONENT(SkeletonRenderer, Component)
public:
    Handle<SkeletonData> skeletonData;

    // Null without skeleton data. Built on first use.
    Skeleton* GetSkeleton();
    AnimationState* GetAnimationState();
    // A new skeleton and state from the current data (with overwrite, also when there is one).
    void Initialize(bool overwrite);

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float value);
    // The recorded forms of the skeleton's calls.
    void SetAnimation(int track, const std::string& name, bool loop);
    void SetEmptyAnimations(float mixDuration);
    void SetMix(const std::string& from, const std::string& to, float duration);
    void SetSkin(const Skin& skin);
    void SetSlotsToSetupPose();
    void SetAttachment(const std::string& slot, std::optional<Attachment> attachment);

private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    const SkeletonData* builtFrom_ = nullptr;
    float timeScale_ = 1;
};

class SkeletonAnimation final : public SkeletonRenderer {
    PLATFORM_COMPONENT(SkeletonAnimation, SkeletonRenderer)
};
class SkeletonGraphic final : public SkeletonRenderer {
    PLATFORM_COMPONENT(SkeletonGraphic, SkeletonRenderer)
};

} // namespace Platform
