#pragma once
// An animation component for on-screen objects. Headless, it plays nothing visible: it records
// what the game asks of it and keeps the clock of the current state.
//
// Triggers and parameters are recorded in call order (Calls()); only the latest calls are kept, so
// a game that plays a state every frame does not grow the record. There is no state machine, so a
// trigger stays set until ResetTrigger. Play(state) starts the clip of that name at a normalized
// time; while the animator is enabled the host advances that time every frame (in the tweens and
// animators step) by dt * speed / length. Clip lengths come from `clips` (template or game).
#include "platform/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Platform {

struct AnimationClipInfo {
    std::string name;
    float length = 0; // seconds
    bool loop = false;
};

class UIAnimator : public Behaviour {
    PLATFORM_COMPONENT(UIAnimator, Behaviour)
public:
    struct Call {
        enum class Kind { Trigger, ResetTrigger, Bool, Float, Integer, Play } kind;
        std::string name;
        float value = 0;
    };

    std::vector<AnimationClipInfo> clips;
    float speed = 1;

    void OnEnable() override;
    void OnDisable() override;
    ~UIAnimator() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // The length of clip `index` (the first one by default); 0 when there is none.
    float ClipLength(size_t index = 0) const;
    const AnimationClipInfo* FindClip(const std::string& name) const;

    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    const std::string& CurrentState() const { return state_; }
    float NormalizedTime() const { return normalizedTime_; }

    const std::vector<Call>& Calls() const { return calls_; }
    // The names of the triggers set so far, in order.
    std::vector<std::string> TriggerHistory() const;
    void ClearCalls() { calls_.clear(); }
    // Every animator's record, on by default; off, calls change the state without being written
    // (a measurement of the game's own work).
    static void SetRecording(bool on) { recording_ = on; }
    static bool Recording() { return recording_; }

    // Advances the current state's clock (the host calls it every frame while enabled).
    void Step(double dt);

private:
    // At this many records the older half is dropped (the kept capacity is reused).
    static constexpr size_t MaxRecordedCalls = 2048;
    static inline bool recording_ = true;
    void Record(Call::Kind kind, const std::string& name, float value);

    std::vector<Call> calls_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::string state_;
    float normalizedTime_ = 0;
    bool registered_ = false;
};

} // namespace Platform
