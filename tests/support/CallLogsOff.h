#pragma once
// Turns the headless platform's call logs (animator, skeleton and audio calls) off for a scope,
// so an allocation count is about the game's own work.
#include "platform/AudioSource.h"
#include "platform/SkeletalView.h"
#include "platform/UIAnimator.h"

namespace TestSupport {

class CallLogsOff {
public:
    CallLogsOff() { Set(false); }
    ~CallLogsOff() { Set(true); }
    CallLogsOff(const CallLogsOff&) = delete;
    CallLogsOff& operator=(const CallLogsOff&) = delete;

private:
    static void Set(bool on) {
        Platform::UIAnimator::SetRecording(on);
        Platform::SkeletonRecorder::Instance().SetRecording(on);
        Platform::AudioRecorder::Instance().SetRecording(on);
    }
};

} // namespace TestSupport
