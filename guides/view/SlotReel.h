#pragma once
// One reel of the slot machine: a vertical strip of symbol pictures scrolled under a mask. The
// strip's anchored y is the scroll position; position p shows picture p / itemHeight, and the
// strip wraps at itemHeight * (itemCount - 1), its last picture repeating the first.
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "platform/Tween.h"

#include <functional>

namespace Quarvel {

enum class ScrollDirection { Down = 0, Up = 1 };

class SlotReel final : public Platform::Behaviour {
    PLATFORM_COMPONENT(SlotReel, Platform::Behaviour)
public:
    Platform::Handle<Platform::RectTransform> reelContent;
    float itemHeight = 140;
    int itemCount = 0;
    ScrollDirection scrollDirection = ScrollDirection::Down;
    Platform::Tween _tweener;
    float _currentY = 0;
    Platform::Handle<Platform::Node> box;

    int Dir() const { return scrollDirection == ScrollDirection::Up ? 1 : -1; }
    // Reads the strip's pictures and position; false (one error naming the reel) for a strip
    // that cannot scroll: none, fewer than two pictures, or no height.
    bool SetData();
    // Spins about duration * speed, ends yOffset short of the target picture, plays the stop
    // sound and settles into it; then callback(target). A strip that cannot scroll calls back at
    // once without moving.
    void StartSpinWithDuration(int target, float duration, float speed, float yOffset, float offsetReturnDuration,
                               std::function<void(int)> callback);
    // Scrolls straight to the target picture, through the pictures between.
    void SpinToTarget(int target, float duration);
    // The position wrapped into [0, maxY].
    static float Wrap(float value, float maxY);
    // The picture shown now (the settled one once stopped).
    int ShownIndex() const;
    bool IsMoving() const { return _tweener.IsActive(); }

    void OnEnable() override;
    void OnDestroy() override { _tweener.Kill(); }

private:
    void SetStripY(float y);
    void Settle(int target, float final, float maxY, float yOffset, float offsetReturnDuration, std::function<void(int)> callback);
};

} // namespace Quarvel
