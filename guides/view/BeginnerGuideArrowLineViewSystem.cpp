/*
 * Stretches a pooled sprite between two nodes and keeps a finger sliding along it. Load fetches
 * the sprite and leaves it inactive; SetTarget stores the nodes, activates the sprite and starts
 * ShowGuide, so Load should have finished before it. ShowGuide loads the finger as a component of
 * the line and makes the first slide, and MoveFinger then chains each slide to the next. Apart
 * from that, Update redraws the sprite every frame once targets are set. Destroy takes the finger
 * away first, then restores the sprite and gives it to the pool.
 */
#include "guides/view/BeginnerGuideArrowLineView.h"

#include "core/LogPrinter.h"
#include "guides/view/GuideViewPool.h"
#include "platform/Node.h"
#include "platform/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

namespace Quarvel {

// Defined beside the straight arrow's system, whose Shown walks this list along with its own.
std::vector<BeginnerGuideArrowLineView*>& GuideArrowLinesLive();

namespace {

// Turns the radians of atan2 into the degrees SetEulerAngles takes.
constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;

} // namespace

KivTask<> beginnerGuideArrowLineViewSystem::Load(Ref<BeginnerGuideArrowLineView> self, Platform::Node* parent) {
    // Taken before the wait and compared after it, to tell whether this is still the same live
    // view.
    const int64_t instance = self->InstanceId();
    SceneObjectPoolContainer* pool = GuideViewPool::Of(*self);
    if (pool == nullptr) co_return;
    self->pool = Ref<SceneObjectPoolContainer>(*pool);
    KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(
        Ref<SceneObjectPoolContainer>(*pool), BeginnerGuideArrowLineView::AssetKey, GuideViewPool::ParentOr(*self, parent), false);
    Platform::Node* object = co_await std::move(fetch);
    if (self->IsDisposed() || self->InstanceId() != instance) {
        // Goes back through the local pointer, because Destroy has emptied the view's own pool
        // reference by then.
        GuideViewPool::GiveBack(pool, object);
        co_return;
    }
    self->arrowSceneObject = object;
    object->SetActive(false);
    Platform::Node* spriteNode = object->Find("E_Line");
    auto* sprite = spriteNode != nullptr ? spriteNode->GetComponent<Platform::RectTransform>() : nullptr;
    self->spriteRenderer = sprite;
    // The size before any stretching, which Destroy puts back.
    if (sprite != nullptr) self->orgSize = sprite->Size();
}

void beginnerGuideArrowLineViewSystem::SetTarget(BeginnerGuideArrowLineView& self, Platform::Node* startTrans, Platform::Node* endTrans) {
    // ShowGuide fills this reference, so it also marks that targets were given. A second run would
    // add another finger.
    if (self.beginnerGuideFingerView) {
        LogPrinter::Error("beginnerGuideArrowLineView: the line has its targets already; a second SetTarget is refused");
        return;
    }
    self.startTrans = startTrans;
    self.endTrans = endTrans;
    self.hasTarget = true;
    if (Platform::Node* line = self.arrowSceneObject.Get()) line->SetActive(true);
    ShowGuide(Ref<BeginnerGuideArrowLineView>(self)).Coroutine();
}

KivTask<> beginnerGuideArrowLineViewSystem::ShowGuide(Ref<BeginnerGuideArrowLineView> self) {
    auto* finger = self->AddComponent<BeginnerGuideFingerView>();
    self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    Platform::Node* line = self->arrowSceneObject.Get();
    // The finger goes beside the line, not under it, so the line's turning and moving don't carry
    // it along. It gets no node to follow, since following would overwrite the slide's position
    // every frame.
    KivTask<> load = BeginnerGuideFingerViewSystem::Load(self->beginnerGuideFingerView, line != nullptr ? line->Parent() : nullptr, nullptr);
    co_await std::move(load);
    // Either the line or its finger may have been disposed during the load.
    if (self->IsDisposed() || !self->beginnerGuideFingerView || self->beginnerGuideFingerView->IsDisposed()) co_return;
    MoveFinger(*self);
}

void beginnerGuideArrowLineViewSystem::MoveFinger(BeginnerGuideArrowLineView& self) {
    BeginnerGuideFingerView* finger = self.beginnerGuideFingerView.get();
    Platform::Node* object = finger != nullptr ? finger->fingerSceneObject.Get() : nullptr;
    Platform::Node* start = self.startTrans.Get();
    Platform::Node* end = self.endTrans.Get();
    // A missing node ends the chain for good, as only ShowGuide and a completed slide call this.
    if (object == nullptr || start == nullptr || end == nullptr) return;
    object->SetPosition(start->Position());
    const int64_t instance = self.InstanceId();
    BeginnerGuideArrowLineView* view = &self;
    // The finger's own tweens die with it, and it goes before the line does.
    Platform::Tweens::DoMove(object, end->Position(), 1.0f)
        .SetEase(Platform::Ease::Linear)
        .SetLink(object)
        .OnComplete([view, instance] {
            // The id check keeps a completed slide from starting another for a line that has been
            // disposed.
            if (view->InstanceId() == instance) MoveFinger(*view);
        });
}

void beginnerGuideArrowLineViewSystem::DrawArrow(BeginnerGuideArrowLineView& self) {
    Platform::Node* line = self.arrowSceneObject.Get();
    Platform::Node* start = self.startTrans.Get();
    Platform::Node* end = self.endTrans.Get();
    if (line == nullptr || start == nullptr || end == nullptr) return;
    const Platform::Vec3 s = start->Position();
    const Platform::Vec3 e = end->Position();
    // Only x and y count. From (0, 0) to (300, 400) d is 500, so the sprite's height becomes 1000,
    // which half scale draws as 500.
    const float d = std::sqrt((s.x - e.x) * (s.x - e.x) + (s.y - e.y) * (s.y - e.y));
    if (Platform::RectTransform* sprite = self.spriteRenderer.Get()) {
        const Platform::Vec2 size{sprite->Size().x, d > BeginnerGuideArrowLineView::MaxDistance ? 0.0f : 2.0f * d};
        // Written only on a change, so nodes that stand still cause no resizing.
        if (size.x != sprite->Size().x || size.y != sprite->Size().y) sprite->SetSize(size);
    }
    line->SetPosition((s + e) * 0.5f);
    // The sprite's length runs along its y axis, hence the quarter turn: an end straight to the
    // right gives 0 + 90 = 90 degrees.
    line->SetEulerAngles({0, 0, std::atan2(e.y - s.y, e.x - s.x) * Degrees + 90.0f});
}

void beginnerGuideArrowLineViewSystem::BeginnerGuideArrowLineViewUpdateSystem::Update(BeginnerGuideArrowLineView& self) {
    if (self.hasTarget) DrawArrow(self);
}

void beginnerGuideArrowLineViewSystem::BeginnerGuideArrowLineViewAwakeSystem::Awake(BeginnerGuideArrowLineView& self) {
    GuideArrowLinesLive().push_back(&self);
}

void beginnerGuideArrowLineViewSystem::BeginnerGuideArrowLineViewDestroySystem::Destroy(BeginnerGuideArrowLineView& self) {
    auto& live = GuideArrowLinesLive();
    // Shown dereferences every entry, so the pointer has to leave the list before the view goes.
    live.erase(std::remove(live.begin(), live.end(), &self), live.end());
    // Disposing the finger kills the tweens on its object, the running slide included.
    if (self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed()) self.beginnerGuideFingerView->Dispose();
    self.beginnerGuideFingerView = {};
    if (Platform::Node* line = self.arrowSceneObject.Get()) {
        line->SetActive(false);
        // The pool hands the same object out again, so it must not go back stretched.
        if (Platform::RectTransform* sprite = self.spriteRenderer.Get()) sprite->SetSize(self.orgSize);
        GuideViewPool::GiveBack(self.pool.get(), line);
    }
    self.arrowSceneObject.Reset();
    self.spriteRenderer.Reset();
    self.startTrans.Reset();
    self.endTrans.Reset();
    self.hasTarget = false;
    self.pool = {};
}

} // namespace Quarvel
