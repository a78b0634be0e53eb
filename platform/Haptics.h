#pragma once
// The phone's vibrator, headless: every haptic the game plays is recorded for tests and the
// terminal, with the frame it was played in.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Haptics {
public:
    struct Call {
        float amplitude = 0;
        float frequency = 0;
        int64_t frame = 0;
    };
    // An emphasis haptic: amplitude and frequency in 0..1.
    void PlayEmphasis(float amplitude, float frequency);
    const std::vector<Call>& Calls() const { return calls_; }
    size_t Count() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace Platform
