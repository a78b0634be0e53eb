/*
 * Places a pooled arrow near its start node and turns it towards its end node. Load fetches the
 * object and sets the working distances, SetTarget stores the nodes, and from then on Update calls
 * DrawArrow each frame, which also decides whether the arrow is visible. The lists of live arrows
 * and arrow lines are kept here too: views enter them in Awake and leave in Destroy, and Shown
 * reads both to report the node pairs on display.
 */
#include "guides/view/BeginnerGuideArrowView.h"

#include "guides/view/BeginnerGuideArrowLineView.h"

#include "guides/view/GuideViewPool.h"
#include "platform/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quarvel {

std::vector<BeginnerGuideArrowView*>& GuideArrowsLive();
std::vector<BeginnerGuideArrowLineView*>& GuideArrowLinesLive();

namespace {

constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;

} // namespace

// Built on first use, so it exists whenever the first view wakes. The 16 is only reserved room;
// the list grows past it.
std::vector<BeginnerGuideArrowView*>& GuideArrowsLive() {
    static std::vector<BeginnerGuideArrowView*> live = [] {
        std::vector<BeginnerGuideArrowView*> v;
        v.reserve(16);
        return v;
    }();
    return live;
}

std::vector<BeginnerGuideArrowLineView*>& GuideArrowLinesLive() {
    static std::vector<BeginnerGuideArrowLineView*> live = [] {
        std::vector<BeginnerGuideArrowLineView*> v;
        v.reserve(16);
        return v;
    }();
    return live;
}

// Arrows come first, then lines, each in the order their views woke. An arrow hidden because its
// nodes are close is left out, since its object is inactive. A line too long to draw still counts,
// as only its height drops to 0.
std::vector<std::pair<Platform::Node*, Platform::Node*>> BeginnerGuideArrowViewSystem::Shown() {
    std::vector<std::pair<Platform::Node*, Platform::Node*>> shown;
    for (BeginnerGuideArrowView* arrow : GuideArrowsLive())
        if (arrow->hasTarget && arrow->arrowSceneObject && arrow->arrowSceneObject->ActiveInHierarchy() && arrow->startTrans && arrow->endTrans)
            shown.emplace_back(arrow->startTrans.Get(), arrow->endTrans.Get());
    for (BeginnerGuideArrowLineView* line : GuideArrowLinesLive())
        if (line->hasTarget && line->arrowSceneObject && line->arrowSceneObject->ActiveInHierarchy() && line->startTrans && line->endTrans)
            shown.emplace_back(line->startTrans.Get(), line->endTrans.Get());
    return shown;
}

void BeginnerGuideArrowViewSystem::BeginnerGuideArrowViewAwakeSystem::Awake(BeginnerGuideArrowView& self) {
    GuideArrowsLive().push_back(&self);
}

KivTask<> BeginnerGuideArrowViewSystem::Load(Ref<BeginnerGuideArrowView> self, Platform::Node* parent) {
    // Identifies this life of the view, so the check after the wait can tell if it ended
    // meanwhile.
    const int64_t instance = self->InstanceId();
    SceneObjectPoolContainer* pool = GuideViewPool::Of(*self);
    if (pool == nullptr) co_return;
    self->pool = Ref<SceneObjectPoolContainer>(*pool);
    KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(
        Ref<SceneObjectPoolContainer>(*pool), BeginnerGuideArrowView::AssetKey, GuideViewPool::ParentOr(*self, parent), false);
    Platform::Node* object = co_await std::move(fetch);
    if (self->IsDisposed() || self->InstanceId() != instance) {
        // The view's own pool reference was cleared by Destroy, so the local pointer is used.
        GuideViewPool::GiveBack(pool, object);
        co_return;
    }
    self->arrowSceneObject = object;
    // These replace the defaults of 300 and 200. With both at 50, a visible arrow stands 50 from
    // the start while the end is farther than that, so it never passes the end.
    self->followDistance = BeginnerGuideArrowView::LoadedDistance;
    self->minDistance = BeginnerGuideArrowView::LoadedDistance;
}

void BeginnerGuideArrowViewSystem::SetTarget(BeginnerGuideArrowView& self, Platform::Node* startTrans, Platform::Node* endTrans) {
    self.startTrans = startTrans;
    self.endTrans = endTrans;
    self.hasTarget = true;
    // Without an object yet this does nothing, but the targets are kept and DrawArrow activates
    // the arrow once Load has delivered it.
    if (Platform::Node* arrow = self.arrowSceneObject.Get()) arrow->SetActive(true);
}

void BeginnerGuideArrowViewSystem::DrawArrow(BeginnerGuideArrowView& self) {
    Platform::Node* arrow = self.arrowSceneObject.Get();
    Platform::Node* start = self.startTrans.Get();
    Platform::Node* end = self.endTrans.Get();
    // A target that went stops the drawing where it stands.
    if (arrow == nullptr || start == nullptr || end == nullptr) return;
    const Platform::Vec3 s = start->Position();
    const Platform::Vec3 e = end->Position();
    const float planar = std::sqrt((s.x - e.x) * (s.x - e.x) + (s.y - e.y) * (s.y - e.y));
    // Measured in x and y only; exactly minDistance still hides the arrow.
    arrow->SetActive(planar > self.minDistance);
    const Platform::Vec3 d = e - s;
    const float length = d.Length();
    // Nodes on the same spot have no direction; the zero vector avoids a division by zero and
    // leaves the arrow on the start.
    const Platform::Vec3 unit = length > 0.00001f ? d * (1.0f / length) : Platform::Vec3{};
    // From (0, 0) to (300, 400) the unit is (0.6, 0.8), so at distance 50 the arrow stands at (30,
    // 40).
    arrow->SetPosition(s + unit * self.followDistance);
    // An end straight above gives 90 - 90 = 0, the arrow's unturned pose; one to the right gives
    // -90.
    arrow->SetEulerAngles({0, 0, std::atan2(e.y - s.y, e.x - s.x) * Degrees - 90.0f});
}

void BeginnerGuideArrowViewSystem::BeginnerGuideArrowViewUpdateSystem::Update(BeginnerGuideArrowView& self) {
    if (self.hasTarget) DrawArrow(self);
}

void BeginnerGuideArrowViewSystem::BeginnerGuideArrowViewDestroySystem::Destroy(BeginnerGuideArrowView& self) {
    auto& live = GuideArrowsLive();
    // Taken out before the view goes, because Shown dereferences every pointer in the list.
    live.erase(std::remove(live.begin(), live.end(), &self), live.end());
    if (Platform::Node* arrow = self.arrowSceneObject.Get()) {
        arrow->SetActive(false);
        GuideViewPool::GiveBack(self.pool.get(), arrow);
    }
    self.arrowSceneObject.Reset();
    self.startTrans.Reset();
    self.endTrans.Reset();
    self.hasTarget = false;
    self.pool = {};
}

} // namespace Quarvel
