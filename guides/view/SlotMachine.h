#pragma once
// The three-reel slot machine of the result windows: rolls the reels to a result with staggered
// stops, lights the pair or three-of-a-kind boxes, and turns a pair into three of a kind. The
// designers' values come from the template; these are the defaults.
#include "core/KivTask.h"
#include "guides/TigerMachineHelper.h"
#include "guides/view/SlotReel.h"
#include "platform/Component.h"
#include "platform/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Quarvel {

class SlotMachine final : public Platform::Behaviour {
    PLATFORM_COMPONENT(SlotMachine, Platform::Behaviour)
public:
    using RollCallback = std::function<void(const TigerResult&)>;
    static constexpr int ReelCount = 3;

    std::vector<Platform::Handle<SlotReel>> reels; // left to right
    float firstStopTime = 2;
    float secondStopTime = 3;
    float thirdStopTime = 4;
    float yOffset = 30;
    float offsetReturnDuration = 0.5f;
    float spinSpeed = 2000;
    Platform::Handle<Platform::Node> box;

    // Spins the reels to the results (each reel's own draw when none); the third stop calls the
    // callback before it lights the final boxes. A new roll drops the earlier one's callback.
    void RollWithLuckyMatch(RollCallback callback, std::optional<TigerResult> results);
    void ResetBox();
    // The boxes that fit the results once `count` reels (2 or 3) have stopped.
    void RefreshBox(const TigerResult& results, int count);
    // Moves the pair onto the odd symbol, then lights the three-of-a-kind box.
    KivTask<> SpinToThreeSame(DuplicateResult result);

    // The reel at a position, or nullptr.
    SlotReel* Reel(int index) const;
    bool IsSpinning() const { return spinning_; }
    // The last roll's results (zeros before any).
    const TigerResult& LastResults() const { return results_; }

private:
    static KivTask<> SpinToThreeSameAsync(Platform::Handle<SlotMachine> self, DuplicateResult result);
    void OnReelStop(uint64_t roll, int reel);
    static bool Pays(int32_t index);
    void ShowReelBox(int reel);

    TigerResult results_{};
    RollCallback callback_;
    int stopCount_ = 0;
    uint64_t roll_ = 0;
    bool spinning_ = false;
};

} // namespace Quarvel
