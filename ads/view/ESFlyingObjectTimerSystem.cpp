/*
 * Binds a gift to the widget, shows the root only if its action timer runs, and writes the time
 * left when the whole second changes.
 */
#include "ads/view/ESFlyingObjectTimer.h"

#include "ui/TimeFormat.h"
#include "ui/widget/ESWidgetHelper.h"

namespace Quarvel {

bool ESFlyingObjectTimerSystem::Running(const ESFlyingObjectTimer& self) {
    return self.data && !self.data->IsDisposed() && FlyingObjectSystem::HasAction(*self.data);
}

void ESFlyingObjectTimerSystem::ShowWindow(ESFlyingObjectTimer& self, Entity* context) {
    auto* gift = dynamic_cast<FlyingObject*>(context);
    // A context of another type leaves the earlier gift bound and the widget as it was.
    if (gift == nullptr) return;
    self.data = Ref<FlyingObject>(*gift);
    Refresh(self);
}

void ESFlyingObjectTimerSystem::Refresh(ESFlyingObjectTimer& self) {
    const bool running = Running(self);
    ESWidgetHelper::SetRootActive(View(self), running);
    if (running) RefreshTimeText(self);
}

std::string ESFlyingObjectTimerSystem::TimeText(int64_t restMilliseconds) {
    // A timer past its end is clamped, so -250 ms is written as zero; 3661000 ms becomes 3661
    // seconds, or "01:01:01".
    return TimeFormat::HourMinuteSecondFormat(static_cast<double>(restMilliseconds < 0 ? 0 : restMilliseconds) / 1000.0);
}

void ESFlyingObjectTimerSystem::RefreshTimeText(ESFlyingObjectTimer& self) {
    auto* view = View(self);
    Platform::TextLabel* label = view == nullptr ? nullptr : view->E_TimerTextText();
    if (label == nullptr || !self.data) return;
    // Whole-second division: 3661999 and 3661000 both give 3661, so the frames between them write
    // nothing.
    const int64_t seconds = self.data->actionTimer->restTime / 1000;
    // Written once a second, so a steady frame allocates nothing.
    if (seconds == self.shownSeconds) return;
    self.shownSeconds = seconds;
    label->SetText(TimeText(self.data->actionTimer->restTime));
}

} // namespace Quarvel
