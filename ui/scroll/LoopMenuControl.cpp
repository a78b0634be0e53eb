/*
 * Maps the children of the content to bar values from 0 to 1 and moves the bar between them.
 * InitContent builds the table that the other methods read, so it has to run again when the number
 * of pages changes. A button press goes through Turn, which picks the target page and lets Align
 * move the bar frame by frame. Both share onMove, which is set for as long as a move runs. The two
 * coroutines hold a handle and test it after each wait, because the control may be destroyed in
 * the meantime.
 */
#include "ui/scroll/LoopMenuControl.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/ComponentRegistry.h"
#include "platform/Host.h"
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

using Platform::Handle;

Platform::Scrollbar& LoopMenuControl::Bar() const {
    if (!scrollbar) throw Platform::MissingObjectError();
    return *scrollbar;
}

void LoopMenuControl::InitContent() {
    size_t pages = content ? content->ChildCount() : 0;
    itemList.assign(pages, 0.0f);
    ListItemInit();
}

void LoopMenuControl::ListItemInit() {
    // One page (or none) has nowhere to move: every entry and the spacing stay 0.
    if (itemList.size() < 2) {
        itemSpacing = 0;
        std::fill(itemList.begin(), itemList.end(), 0.0f);
        return;
    }
    // Five pages give a spacing of 1 / 4 = 0.25 and the entries 0, 0.25, 0.5, 0.75 and 1.
    itemSpacing = 1.0f / static_cast<float>(itemList.size() - 1);
    for (size_t i = 0; i < itemList.size(); ++i) itemList[i] = static_cast<float>(i) * itemSpacing;
}

void LoopMenuControl::SetActiveIndexCurrent(int index) {
    // at() throws for an index outside the list, negative ones included, and it runs before
    // activeIndex changes, so a bad index leaves the state as it was.
    float entry = itemList.at(static_cast<size_t>(index));
    activeIndex = index;
    Bar().SetValue(entry);
}

void LoopMenuControl::SetActiveIndex() {
    float value = Bar().Value();
    for (size_t i = 0; i < itemList.size(); ++i) {
        int index = static_cast<int>(i);
        // With a spacing of 0.25 and the bar at 0.6, only entry 0.5 lies within 0.125, so page 2
        // becomes active. The comparison is strict: exactly halfway, or with a spacing of 0,
        // nothing matches and the index stays.
        if (std::fabs(value - itemList[i]) < itemSpacing / 2 && index != activeIndex) activeIndex = index;
    }
}

KivTask<> LoopMenuControl::Turn(Handle<LoopMenuControl> self, int step) {
    // A press during a running move is dropped, not queued.
    if (self->onMove) co_return;
    int target = self->activeIndex + step;
    if (target >= 0 && target < static_cast<int>(self->itemList.size())) {
        self->activeIndex = target;
        co_await Align(self, self->Bar().Value(), self->itemList[static_cast<size_t>(target)]);
        if (!self) co_return;
    }
    // Also reached when the step would leave the list: the bar has not moved then, and the index
    // is read back from its position.
    self->SetActiveIndex();
}

KivTask<> LoopMenuControl::ListItemAlign() {
    return Align(Handle<LoopMenuControl>(this), Bar().Value(), itemList.at(static_cast<size_t>(activeIndex)));
}

Platform::Node* LoopMenuControl::GetCurrentActive() const {
    return content && activeIndex >= 0 ? content->Child(static_cast<size_t>(activeIndex)) : nullptr;
}

KivTask<> LoopMenuControl::Align(Handle<LoopMenuControl> self, float from, float to) {
    self->onMove = true;
    float timer = 0;
    while (timer < self->animeTime) {
        // The cap makes the last pass end at a ratio of exactly 1. Moving from 0.25 to 0.5 with an
        // animeTime of 0.4, a timer of 0.1 puts the bar at 0.3125.
        timer = std::min(timer + static_cast<float>(Platform::Host::Get().DeltaTime()), self->animeTime);
        TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
        if (timeScale != nullptr && timeScale->ScaleTimerComponent) {
            co_await ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, 1);
        } else {
            timer = self->animeTime; // no game clock to wait on: the bar goes straight to the end
        }
        if (!self) co_return;
        self->Bar().SetValue(from + Platform::Clamp01(timer / self->animeTime) * (to - from));
    }
    self->onMove = false;
}

void LoopMenuControl::OnEnable() {
    // The index is a registered field and the list may still be empty, so both are checked before
    // the entry is read.
    if (!itemList.empty() && activeIndex >= 0 && static_cast<size_t>(activeIndex) < itemList.size())
        Bar().SetValueWithoutNotify(itemList[static_cast<size_t>(activeIndex)]);
}

void LoopMenuControl::Register(Platform::ComponentRegistry& registry) {
    registry.Register<LoopMenuControl>("LoopMenuControl")
        .Field("scrollbar", &LoopMenuControl::scrollbar)
        .Field("content", &LoopMenuControl::content)
        .Field("animeTime", &LoopMenuControl::animeTime)
        .Field("activeIndex", &LoopMenuControl::activeIndex)
        .Field("itemSpacing", &LoopMenuControl::itemSpacing)
        .Field("itemList", &LoopMenuControl::itemList);
}

} // namespace Quarvel
