#pragma once
// A paged carousel driven by a scroll bar: one scroll position per page of the content, and the
// bar moved page by page over `animeTime` on the game's scaled clock.
#include "core/KivTask.h"
#include "platform/Component.h"
#include "platform/Controls.h"
#include "platform/Object.h"

#include <vector>

namespace Platform {
class ComponentRegistry;
class Node;
} // namespace Platform

namespace Quarvel {

class LoopMenuControl final : public Platform::Behaviour {
public:
    Platform::Handle<Platform::Scrollbar> scrollbar;
    Platform::Handle<Platform::Node> content;
    float animeTime = 0.4f;
    int activeIndex = 0;
    float itemSpacing = 0;
    std::vector<float> itemList;
    bool onMove = false;

    // One entry per page of the content.
    void InitContent();
    void ListItemInit();
    // Activates a page and jumps the bar to it.
    void SetActiveIndexCurrent(int index);
    // The page whose entry lies within half a spacing of the bar becomes active.
    void SetActiveIndex();
    KivTask<> OnLeftBtn() { return Turn(Platform::Handle<LoopMenuControl>(this), -1); }
    KivTask<> OnRightBtn() { return Turn(Platform::Handle<LoopMenuControl>(this), 1); }
    KivTask<> ListItemAlign();
    Platform::Node* GetCurrentActive() const;

    void OnEnable() override;

    static KivTask<> Align(Platform::Handle<LoopMenuControl> self, float from, float to);
    static void Register(Platform::ComponentRegistry& registry);

private:
    static KivTask<> Turn(Platform::Handle<LoopMenuControl> self, int step);
    Platform::Scrollbar& Bar() const;
};

} // namespace Quarvel
