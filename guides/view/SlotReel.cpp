/*
 * Scrolls a strip of pictures by tweens until a chosen picture stands in view. A spin measures the
 * strip with SetData, computes an end position that may lie many laps away, and moves _currentY
 * towards it while the strip itself is given the wrapped position. Settle then covers the last
 * yOffset and reports back. SpinToTarget is the plain move, without laps and without a callback.
 */
#include "guides/view/SlotReel.h"

#include "core/LogPrinter.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "platform/Tweens.h"
#include "ui/media/AudioPlayerViewComponent.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

void PlayStopSound() {
    AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance;
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    if (player == nullptr || tables == nullptr || tables->tables == nullptr) return;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*player), tables->tables->TbAudioConfig.GetGemSound).Coroutine();
}

} // namespace

float SlotReel::Wrap(float value, float maxY) {
    // Written as a negation so that a NaN is caught along with zero and negative lengths.
    if (!(maxY > 0)) return 0;
    // The floor brings negative positions up into range: -100 with maxY 560 gives 460. The clamp
    // takes off what rounding may leave outside.
    return std::clamp(value - maxY * std::floor(value / maxY), 0.0f, maxY);
}

bool SlotReel::SetData() {
    Platform::RectTransform* strip = reelContent.Get();
    const int count = strip == nullptr ? 0 : static_cast<int>(strip->GetNode().ChildCount());
    const float height = strip == nullptr ? 0 : strip->GetRect().height;
    if (count < 2 || !(height > 0)) {
        LogPrinter::Error("SlotReel " + GetNode().Path() + ": the strip needs two pictures or more and a height, has " +
                          std::to_string(count) + " pictures " + std::to_string(height) + " high");
        return false;
    }
    itemCount = count;
    itemHeight = height / static_cast<float>(count);
    // Starts again from where the strip really stands, dropping the lap count of an earlier spin.
    // A strip 700 high with 5 pictures gives an itemHeight of 140.
    _currentY = strip->anchoredPosition.Get().y;
    return true;
}

void SlotReel::SetStripY(float y) {
    Platform::RectTransform* strip = reelContent.Get();
    if (strip == nullptr) return;
    strip->anchoredPosition = Platform::Vec2{strip->anchoredPosition.Get().x, y};
}

int SlotReel::ShownIndex() const {
    const Platform::RectTransform* strip = reelContent.Get();
    if (strip == nullptr || !(itemHeight > 0)) return 0;
    // The last picture repeats the first, so 5 pictures count as 4: position 560 at height 140
    // rounds to 4 and gives index 0.
    const int pictures = std::max(1, itemCount - 1);
    const int shown = static_cast<int>(std::lround(strip->anchoredPosition.Get().y / itemHeight)) % pictures;
    return shown < 0 ? shown + pictures : shown;
}

void SlotReel::StartSpinWithDuration(int target, float duration, float speed, float yOffset, float offsetReturnDuration,
                                     std::function<void(int)> callback) {
    if (!SetData()) {
        _tweener.Kill();
        // Reported even without movement, because the slot machine counts on one callback from
        // each reel.
        if (callback) callback(target);
        return;
    }
    const float maxY = itemHeight * static_cast<float>(itemCount - 1);
    const float dir = static_cast<float>(Dir());
    // Where the spin would end if no target were set. Going down from 0 for 2 seconds at 2000
    // gives -4000, which wraps to 480 when maxY is 560.
    const float end = _currentY + duration * speed * dir;
    const float w = Wrap(end, maxY);
    // The way still to go in the scroll direction. For target 1 that is (140 - 480) * -1 = 340, so
    // final is -4340, which wraps to 140, the place of picture 1.
    float d = (itemHeight * static_cast<float>(target) - w) * dir;
    // The target was already passed, so one more lap is added and the reel never turns back to
    // reach it.
    if (d < 0) d = d + maxY;
    const float final = end + d * dir;
    _tweener.Kill();
    SlotReel* self = this;
    _tweener = Platform::Tweens::To<float>([self] { return self->_currentY; },
                                           [self, maxY](float v) {
                                               // Kept unwrapped, since the tween needs one
                                               // continuous value across the laps; only the strip
                                               // gets the wrapped one.
                                               self->_currentY = v;
                                               self->SetStripY(Wrap(v, maxY));
                                           },
                                           final - yOffset, duration)
                   .SetEase(Platform::Ease::OutQuad)
                   .SetLink(&GetNode())
                   .OnComplete([self, target, final, maxY, yOffset, offsetReturnDuration, callback = std::move(callback)] {
                       self->Settle(target, final, maxY, yOffset, offsetReturnDuration, callback);
                   });
}

void SlotReel::Settle(int target, float final, float maxY, float yOffset, float offsetReturnDuration, std::function<void(int)> callback) {
    PlayStopSound();
    _currentY = Wrap(final, maxY);
    // Takes up the strip yOffset short of the target, where the spin ended, so that the second
    // tween has that distance left to cover.
    SetStripY(_currentY - yOffset);
    Platform::RectTransform* strip = reelContent.Get();
    if (strip == nullptr) {
        if (callback) callback(target);
        return;
    }
    // Kept in _tweener too, so a new spin or OnDestroy can stop the settling as well.
    _tweener = Platform::Tweens::DoAnchorPos(&strip->GetNode(), {strip->anchoredPosition.Get().x, _currentY}, offsetReturnDuration)
                   .OnComplete([target, callback = std::move(callback)] {
                       if (callback) callback(target);
                   });
}

void SlotReel::SpinToTarget(int target, float duration) {
    if (!SetData()) return;
    _tweener.Kill();
    SlotReel* self = this;
    _tweener = Platform::Tweens::To<float>([self] { return self->_currentY; },
                                           [self](float v) {
                                               self->_currentY = v;
                                               // Not wrapped: from picture 1 to picture 3 the strip
                                               // runs from 140 to 420 past picture 2, and it runs
                                               // backwards if the target lies lower.
                                               self->SetStripY(v);
                                           },
                                           itemHeight * static_cast<float>(target), duration)
                   .SetEase(Platform::Ease::OutQuad)
                   .SetLink(&GetNode());
}

void SlotReel::OnEnable() {
    _currentY = 0;
    SetStripY(0);
}

} // namespace Quarvel
